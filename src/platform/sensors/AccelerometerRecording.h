#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sensors/AccelerometerReading.h"

namespace platform {

// A recorded series of readings, read from text: one reading per line as `t_ms,x,y,z`
// (milliseconds from the start of the recording, then the three axes in g). Blank lines and lines
// whose first non-blank character is `#` are ignored; spaces around the fields are allowed.
// Times never go backwards. A malformed line rejects the whole recording: parse() returns false,
// keeps no readings, and error() names the line ("line 7: ...").
class AccelerometerRecording {
public:
    // An hour of readings at 100 a second takes about 10 MiB.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    bool parse(const std::string& text);
    // Reads and parses a file; a file that cannot be read, is not a regular file or is larger
    // than MAX_FILE_BYTES is an error too.
    bool load(const std::string& path);

    // Each reading's timeMs is its offset from the start of the recording.
    const std::vector<AccelerometerReading>& readings() const { return _readings; }
    bool empty() const { return _readings.empty(); }
    // Time of the last reading, 0 for an empty recording.
    std::int64_t durationMs() const { return _readings.empty() ? 0 : _readings.back().timeMs; }

    const std::string& error() const { return _error; }
    int errorLine() const { return _errorLine; }  // 0 when the error concerns no line

private:
    bool fail(int line, const std::string& what);

    std::vector<AccelerometerReading> _readings;
    std::string _error;
    int _errorLine = 0;
};

}  // namespace platform
