// Artwork package documents: parsed, and the first symbols of an accepted package instantiated.
#include <cstddef>
#include <cstdint>

#include "platform/artwork/ArtworkPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ArtworkError error;
    auto package = platform::ArtworkPackage::parse(data, size, &error);
    if (package == nullptr) {
        return 0;
    }
    int made = 0;
    for (const auto& name : package->symbolNames()) {
        if (made++ == 8) {
            break;
        }
        package->instantiate(name);
    }
    return 0;
}
