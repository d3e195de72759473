#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard base64 (RFC 4648, with padding), as artwork packages carry their images. It depends on
// nothing else, so the build-time packer compiles it too.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static std::string encode(const std::vector<std::uint8_t>& bytes) {
        return encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Decodes `text`, skipping line breaks and blanks; false for any other character outside the
    // alphabet, data after padding, or a length that cannot be base64.
    static bool decode(std::string_view text, std::vector<std::uint8_t>& out);
};

}  // namespace platform
