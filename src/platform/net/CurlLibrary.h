#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened when the first transfer begins rather than when the program starts, and closed
// again when its last user lets go. The library and what it brings (two TLS stacks, Kerberos,
// LDAP, SSH) take about 8 MB of memory and a few milliseconds of the CPU to map and initialise,
// which a run that never goes online (an export, a scenario without downloads, the time until the
// first frame) need not pay, nor a window that sits still between two downloads. About 4 MB of it
// go back at the close; OpenSSL keeps itself loaded once initialised.
//
// Only the calls the HTTP client makes are here, each named after its libcurl function (curl_easy_init
// is easyInit).
struct CurlLibrary {
    static constexpr const char* SONAME = "libcurl.so.4";

    // The process's library for one more user, opened and initialised (curl_global_init) when it
    // has none; nullptr when it cannot be opened, lacks a call or fails to initialise, the reason
    // then in error(). Every successful acquire() is matched by one release(); the last release()
    // cleans libcurl up (curl_global_cleanup) and closes it, so every handle made from it must be
    // gone by then and no thread may still run inside it. Main thread only: libcurl's global
    // initialisation and cleanup are not safe against each other on other threads.
    static const CurlLibrary* acquire();
    static void release();
    static const char* error();
    // Whether the library is open now (for tests and the window's memory checks).
    static bool loaded();

    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_global_cleanup) globalCleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) urlCleanup = nullptr;
    decltype(&::curl_url_set) urlSet = nullptr;
    decltype(&::curl_url_get) urlGet = nullptr;
};

}  // namespace platform
