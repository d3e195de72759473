/*
 * Turns recording text into a list of readings, or into an error message and no readings. load()
 * reads the file under a size limit and hands its content to parse(), which checks it line by line
 * and stops at the first bad one. Failures go through fail(), which drops what was gathered so
 * far, so a caller never sees half a recording.
 */
#include "platform/sensors/AccelerometerRecording.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/io/BoundedFile.h"
#include "platform/io/TextLine.h"

namespace platform {

namespace {

template <typename Number>
bool parseWhole(const std::string& field, Number& value) {
    const std::string text = TextLine::trim(field);
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so comparing stop with end is what
    // refuses trailing text: "12ms" stops at the "m", and "12.5" read as a whole number stops at
    // the dot.
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end;
}

}  // namespace

bool AccelerometerRecording::fail(int line, const std::string& what) {
    _readings.clear();
    _errorLine = line;
    _error = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
    return false;
}

bool AccelerometerRecording::parse(const std::string& text) {
    _readings.clear();
    _error.clear();
    _errorLine = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string content = TextLine::trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(content);
        for (std::string field; std::getline(split, field, ',');) {
            fields.push_back(field);
        }
        // getline yields no field after a final comma, so "0,1,2,3," would split into four fields
        // and pass; the empty one added here makes five.
        if (content.back() == ',') {
            fields.emplace_back();
        }
        if (fields.size() != 4) {
            return fail(number, "expected t_ms,x,y,z but found " + std::to_string(fields.size()) + " fields");
        }
        AccelerometerReading reading;
        if (!parseWhole(fields[0], reading.timeMs) || reading.timeMs < 0) {
            return fail(number, "the time must be a whole number of milliseconds, 0 or more");
        }
        double* axes[] = {&reading.x, &reading.y, &reading.z};
        for (int axis = 0; axis < 3; ++axis) {
            // from_chars accepts "inf" and "nan" for a double, hence the finite check.
            if (!parseWhole(fields[1 + axis], *axes[axis]) || !std::isfinite(*axes[axis])) {
                return fail(number, std::string("the ") + "xyz"[axis] + " value is not a number");
            }
        }
        // Two readings may share a time; a step back is refused, as durationMs() takes the last
        // time as the length.
        if (!_readings.empty() && reading.timeMs < _readings.back().timeMs) {
            return fail(number, "the time goes backwards");
        }
        _readings.push_back(reading);
    }
    return true;
}

bool AccelerometerRecording::load(const std::string& path) {
    std::string content, error;
    if (!BoundedFile::read(path, MAX_FILE_BYTES, content, error)) {
        return fail(0, error);
    }
    if (!parse(content)) {
        _error = path + ": " + _error;
        return false;
    }
    return true;
}

}  // namespace platform
