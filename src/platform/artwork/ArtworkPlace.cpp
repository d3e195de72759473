/*
 * Builds the JSON pointer text that tells where in a document an error lies.
 */
#include "platform/artwork/ArtworkPlace.h"

namespace platform {

namespace {

// Works character by character, so an added "~" is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string pointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ArtworkPlace::child(const std::string& path, const std::string& key) {
    return path + "/" + pointerToken(key);
}

std::string ArtworkPlace::child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

std::string ArtworkPlace::text() const {
    if (key != nullptr) {
        return child(path, key);
    }
    if (index == NONE) {
        return path;
    }
    // Path "/a" with indexes 2 and 5 gives "/a/2/5".
    return innerIndex == NONE ? child(path, index) : child(child(path, index), innerIndex);
}

}  // namespace platform
