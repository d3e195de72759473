// Artwork package documents: parsed, and the first symbols of an accepted package instantiated.
#include <cstddef>
#include <cstdint>

#include "ArtworkFuzzInstances.h"
#include "platform/artwork/ArtworkPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ArtworkError error;
    if (auto package = platform::ArtworkPackage::parse(data, size, &error)) {
        instantiateFirstSymbols(*package);
    }
    return 0;
}
