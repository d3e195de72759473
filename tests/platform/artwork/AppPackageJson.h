#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {

// The app's package as the JSON the build merged from assets/ (the program itself embeds only its
// binary image); "" when the build folder is not known or holds no package.
inline std::string appPackageJson() {
    const char* build = std::getenv("TORNEVIK_BINARY_DIR");
    if (build == nullptr) {
        return "";
    }
    std::ifstream in(std::string(build) + "/assets/app.artwork.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace platform
