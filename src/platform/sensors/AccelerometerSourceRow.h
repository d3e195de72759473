#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sensors/Accelerometer.h"

namespace platform {

// What the sources are made with, beside the text after the source's name ("file:PATH").
struct AccelerometerOptions {
    std::string argument;  // the text after "NAME:", "" when none was given
    std::string iioRoot;   // the folder of the IIO devices
    bool loop = false;     // a recording plays again from its start when it ends
    std::string phone;     // the phone's phyphox address the automatic choice takes, "" for none
};

// One accelerometer source a user can choose: its name in the settings, whether text follows the
// name after a colon, what --help says of it, and how it is made. AccelerometerFactory holds the
// rows; the settings' parse, --help and the automatic choice are made from them.
struct AccelerometerSourceRow {
    enum class Argument { NONE, OPTIONAL, REQUIRED };

    std::string name;
    Argument argument = Argument::NONE;
    std::string argumentName;  // "PATH", "NAME": how --help names the text after the colon
    std::string help;
    // The source, or nullptr with `error` set when it cannot be made as asked.
    std::function<std::shared_ptr<Accelerometer>(const AccelerometerOptions&, std::string& error)> make;
    // Made by the automatic choice, in the order of the rows, when it looks for a source; nullptr
    // for a source it never takes. Gives nullptr when the source is not there.
    std::function<std::shared_ptr<Accelerometer>(const AccelerometerOptions&)> makeForAuto;
    bool retryForAuto = false;  // ask makeForAuto again at each look while it gives nothing
    // Refuses the text after the colon with the reason ("" when it is good), where a setting must be
    // refused at once rather than when the source is made; nullptr for no check.
    std::function<std::string(const std::string& argument)> checkArgument;
};

}  // namespace platform
