/*
 * Regroups bits between raw bytes and base64 text: three bytes and four 6-bit digits both make 24
 * bits, gathered in one unsigned value. Encoding fills the last group up with '=', while decoding
 * also takes text that ends without its padding. Neither direction keeps state between calls.
 */
#include "platform/artwork/Base64.h"

namespace platform {

std::string Base64::encode(std::string_view bytes) {
    static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The test adds to i because size() is unsigned: size() - 2 would wrap for inputs of 0 or 1
    // byte.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v =
            (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += ALPHABET[v >> 6 & 63];
        out += ALPHABET[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) {
            v |= (unsigned char)bytes[i + 1] << 8;
        }
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += i + 1 < bytes.size() ? ALPHABET[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64::decode(std::string_view text, std::vector<std::uint8_t>& out) {
    auto value = [](unsigned char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int count = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == '\n' || c == '\r' || c == ' ') {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding > 0) {
            return false;
        }
        bits = (bits << 6) | unsigned(v);
        if (++count == 4) {
            out.push_back(std::uint8_t(bits >> 16));
            out.push_back(std::uint8_t(bits >> 8));
            out.push_back(std::uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover digit carries 6 bits, too few for a byte.
    if (count == 1 || padding > 2) {
        return false;
    }
    // Two digits hold 12 bits and three hold 18, so the lowest 4 or 2 are dropped. For "TQ==" the
    // digits 19 and 16 give 19 * 64 + 16 = 1232, and 1232 >> 4 = 77, the letter M.
    if (count == 2) {
        out.push_back(std::uint8_t(bits >> 4));
    } else if (count == 3) {
        out.push_back(std::uint8_t(bits >> 10));
        out.push_back(std::uint8_t(bits >> 2));
    }
    return true;
}

}  // namespace platform
