// Binary artwork images: read, and the first symbols of an accepted image instantiated.
#include <cstddef>
#include <cstdint>

#include "platform/artwork/ArtworkImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto package = platform::ArtworkImageReader::read(data, size);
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
