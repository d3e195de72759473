// Binary artwork images: read, and the first symbols of an accepted image instantiated.
#include <cstddef>
#include <cstdint>

#include "ArtworkFuzzInstances.h"
#include "platform/artwork/ArtworkImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto package = platform::ArtworkImageReader::read(data, size)) {
        instantiateFirstSymbols(*package);
    }
    return 0;
}
