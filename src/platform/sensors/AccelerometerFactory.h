#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sensors/Accelerometer.h"
#include "platform/sensors/AccelerometerSourceRow.h"

namespace platform {

// The table of accelerometer sources a setting can name, and making one from its setting's text
// ("auto", "iio:NAME", "file:PATH"; see rows()). The automatic choice ("auto") takes, in the rows'
// order, the first source whose row has makeForAuto and that is there, else the keyboard tilt.
class AccelerometerFactory {
public:
    static const std::vector<AccelerometerSourceRow>& rows();
    // The row a setting's text names, and the text after its colon; nullptr with `error` for text
    // that names no source or gives an argument where none belongs (or none where one must be).
    static const AccelerometerSourceRow* parse(const std::string& text, std::string& argument,
                                               std::string& error);
    // "auto, gamepad, iio[:NAME], ... or file:PATH", for --help and refusals.
    static std::string choices();
    // The source that `name` (a row's name) makes; nullptr with `error` set when it cannot be made.
    static std::shared_ptr<Accelerometer> create(const std::string& name, const AccelerometerOptions& options,
                                                 std::string& error);
};

}  // namespace platform
