#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One answer of phyphox's remote access to `/get` for the buffers accX, accY, accZ and acc_time:
// {"buffer": {"accX": {"buffer": [...]}, ...}, "status": {"measuring": true, "session": "..."}}.
//
// Samples keep the phone's units (m/s², seconds since its experiment started). A sample is dropped
// when its time or a value is missing, not a finite number, or a value lies beyond MAX_G; the
// buffers are paired by position up to the shortest one. Nothing of the text is trusted: a
// document of another shape is MALFORMED, one without the four buffers MISSING_BUFFERS.
class PhyphoxAnswer {
public:
    enum class Kind { OK, MISSING_BUFFERS, MALFORMED };

    struct Sample {
        double time = 0;
        double x = 0;
        double y = 0;
        double z = 0;
    };

    static constexpr double STANDARD_GRAVITY = 9.80665;
    static constexpr double MAX_G = 16;

    static PhyphoxAnswer parse(std::string_view text);

    Kind kind = Kind::MALFORMED;
    bool measuring = false;
    std::string session;
    std::vector<Sample> samples;
    std::size_t dropped = 0;  // samples left out as not finite or out of range
};

}  // namespace platform
