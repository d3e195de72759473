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
    return bind(library, "curl_global_init", api.globalInit) && bind(library, "curl_free", api.free) &&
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

CurlLibrary* open() {
    // Kept open until the process ends: libcurl's global state must outlive every handle.
    void* library = dlopen(CurlLibrary::SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        g_error = std::string(CurlLibrary::SONAME) + " cannot be opened: " + (why ? why : "unknown error");
        return nullptr;
    }
    static CurlLibrary api;
    if (!bindAll(library, api))
        return nullptr;
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        g_error = std::string(CurlLibrary::SONAME) + " could not be initialised";
        return nullptr;
    }
    return &api;
}

}  // namespace

const CurlLibrary* CurlLibrary::load() {
    static const CurlLibrary* loaded = open();
    return loaded;
}

const char* CurlLibrary::error() {
    return g_error.c_str();
}

}  // namespace platform
