#pragma once

#include <string>

namespace platform {

// On X11, SDL opens an input method while its video starts, and Xlib's own one then reads the
// locale's table of compose sequences: half a megabyte of text for a UTF-8 locale, well over ten
// milliseconds of parsing at every start, unless Xlib finds the table compiled in a cache folder
// (the system's, $XCOMPOSECACHE, or ~/.compose-cache). Xlib writes that cache itself, but only
// into a folder that exists already, owned by the user and written by no one else, and never for
// root. For a user who has none, folder() names one of the app's own, which prepare() makes;
// SDL's start is given it as XCOMPOSECACHE (an EnvironmentOverride), so that the first start
// fills it and later ones read the compiled table.
class ComposeCacheFolder {
public:
    static constexpr const char* VARIABLE = "XCOMPOSECACHE";

    // What Xlib would have to go on.
    struct Environment {
        bool cacheGiven = false;  // XCOMPOSECACHE is set
        std::string home;         // HOME
        std::string cacheHome;    // XDG_CACHE_HOME
        bool root = false;        // Xlib keeps no cache of its own for root
    };

    // The folder to name: $XDG_CACHE_HOME/tornevik/compose, or ~/.cache/tornevik/compose when
    // XDG_CACHE_HOME is unset or not absolute; empty where Xlib has a cache to go to already or
    // would use none.
    static std::string folder(const Environment& environment);
    static Environment current();
    // Makes the folder with the owner's permissions only; false when it cannot be made so.
    static bool prepare(const std::string& folder);
    // folder() for the current environment, made; empty when there is none to name.
    static std::string prepared();
};

}  // namespace platform
