#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

#include "platform/artwork/ArtworkError.h"

namespace platform {

// The text of a package as a JSON document. Stricter than nlohmann's own parse: a repeated key
// is refused (nlohmann would keep the last silently, and a package must not say two things), and
// so is nesting deeper than ArtworkPackage::MAX_DOCUMENT_DEPTH (the readers walk the document
// recursively). Each key costs one lookup in its object, so reading is linear in the size.
class ArtworkJsonDocument {
public:
    // False, with `error` set, when the text is broken, cut short, nests too deeply or repeats a key.
    static bool read(const std::uint8_t* data, std::size_t size, nlohmann::json& document,
                     ArtworkError& error);
};

}  // namespace platform
