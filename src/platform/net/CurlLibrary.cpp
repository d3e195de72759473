#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

namespace platform {

namespace {

std::string g_error;

template <class Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        g_error = std::string(CurlLibrary::SONAME) + " has no " + name;
    return function != nullptr;
}

// Fills `api` from the library; false at the first call it lacks.
bool bindAll(void* library, CurlLibrary& api) {
    return bind(library, "curl_global_init", api.globalInit) &&
           bind(library, "curl_global_cleanup", api.globalCleanup) && bind(library, "curl_free", api.free) &&
           bind(library, "curl_easy_init", api.easyInit) &&
           bind(library, "curl_easy_setopt", api.easySetopt) &&
           bind(library, "curl_easy_getinfo", api.easyGetinfo) &&
           bind(library, "curl_easy_cleanup", api.easyCleanup) &&
           bind(library, "curl_easy_strerror", api.easyStrerror) &&
           bind(library, "curl_multi_init", api.multiInit) &&
           bind(library, "curl_multi_cleanup", api.multiCleanup) &&
           bind(library, "curl_multi_add_handle", api.multiAddHandle) &&
           bind(library, "curl_multi_remove_handle", api.multiRemoveHandle) &&
           bind(library, "curl_multi_perform", api.multiPerform) &&
           bind(library, "curl_multi_poll", api.multiPoll) &&
           bind(library, "curl_multi_info_read", api.multiInfoRead) &&
           bind(library, "curl_multi_wakeup", api.multiWakeup) && bind(library, "curl_url", api.url) &&
           bind(library, "curl_url_cleanup", api.urlCleanup) && bind(library, "curl_url_set", api.urlSet) &&
           bind(library, "curl_url_get", api.urlGet);
}

// GnuTLS (which libcurl brings through LDAP and RTMP) keeps thread-local data that the main thread
// touches when it is loaded. LeakSanitizer records that block and, once GnuTLS has been closed
// and opened again, reads the stale record when it scans the main thread at exit and crashes. In
// sanitizer builds GnuTLS therefore stays loaded after its first load (about 1.4 MB that the
// release build does give back); libcurl itself is still closed.
void keepGnutlsUnderTheLeakChecker() {
#if defined(__SANITIZE_ADDRESS__)
    dlopen("libgnutls.so.30", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// The open library and how many users hold it (main thread only).
struct Opened {
    void* handle = nullptr;
    CurlLibrary api;
    int users = 0;
};

Opened& opened() {
    static Opened state;
    return state;
}

bool open(Opened& state) {
    void* library = dlopen(CurlLibrary::SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        g_error = std::string(CurlLibrary::SONAME) + " cannot be opened: " + (why ? why : "unknown error");
        return false;
    }
    keepGnutlsUnderTheLeakChecker();
    CurlLibrary api;
    if (!bindAll(library, api)) {
        dlclose(library);
        return false;
    }
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        g_error = std::string(CurlLibrary::SONAME) + " could not be initialised";
        dlclose(library);
        return false;
    }
    state.handle = library;
    state.api = api;
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::acquire() {
    Opened& state = opened();
    if (state.users == 0 && !open(state)) {
        return nullptr;
    }
    ++state.users;
    return &state.api;
}

void CurlLibrary::release() {
    Opened& state = opened();
    if (state.users == 0 || --state.users > 0) {
        return;
    }
    state.api.globalCleanup();
    dlclose(state.handle);
    state.handle = nullptr;
    state.api = CurlLibrary();
}

bool CurlLibrary::loaded() {
    return opened().handle != nullptr;
}

const char* CurlLibrary::error() {
    return g_error.c_str();
}

}  // namespace platform
