#pragma once

#include <string>

namespace platform {

// A font of an artwork package: the package's name for it and the installed family it maps to.
struct ArtworkFont {
    std::string name;
    std::string family;
};

}  // namespace platform
