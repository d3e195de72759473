#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayContainer.h"

// Artwork that the code expects and the package lacks (a symbol, or a named child of the wrong
// kind or none) is logged alike everywhere: an error "The artwork has no NAME" under the function
// that looked for it. The caller then carries on without it.
class MissingArtwork {
public:
    static void log(const std::string& name, const char* origin);

    // The child `name` of `parent` as a T, or nullptr, logged, when there is none of that kind.
    template <class T>
    static std::shared_ptr<T> child(const std::shared_ptr<platform::DisplayContainer>& parent,
                                    const std::string& name, const char* origin) {
        auto found = std::dynamic_pointer_cast<T>(parent ? parent->getChildByName(name) : nullptr);
        if (!found)
            log(name, origin);
        return found;
    }
};
