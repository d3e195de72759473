#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened when the first transfer begins rather than when the program starts. The library
// and what it brings (two TLS stacks, Kerberos, LDAP, SSH) take about 8 MB of memory and a few
// milliseconds of the CPU to map and initialise, which a run that never goes online (an export, a
// scenario without downloads, the time until the first frame) need not pay.
//
// Only the calls the HTTP client makes are here, each named after its libcurl function (curl_easy_init
// is easyInit).
struct CurlLibrary {
    static constexpr const char* SONAME = "libcurl.so.4";

    // The process's library, opened and initialised (curl_global_init) by the first call, which
    // must come from the main thread (where the HTTP client starts its worker); nullptr when it
    // cannot be opened or lacks a call, the reason then in error().
    static const CurlLibrary* load();
    static const char* error();

    decltype(&::curl_global_init) globalInit = nullptr;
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
