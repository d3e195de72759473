/*
 * Turns a source name with an optional argument into an accelerometer, all driven by one table of
 * rows. parse() checks the user's text against the table and hands back the row and the argument,
 * while create() finds a row by its bare name and runs its maker, which reads its argument from
 * the options. The automatic source is built from the same table, out of the rows that have a
 * maker for it. A new source therefore needs only a new row, and its place there also sets its
 * rank in the automatic choice.
 */
#include "platform/sensors/AccelerometerFactory.h"

#include "platform/sensors/AutoAccelerometer.h"
#include "platform/sensors/GamepadAccelerometer.h"
#include "platform/sensors/IioAccelerometer.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/sensors/NoAccelerometer.h"
#include "platform/sensors/PhyphoxAccelerometer.h"
#include "platform/sensors/RecordedAccelerometer.h"
#include "platform/sensors/SdlAccelerometer.h"
#include "platform/sensors/SdlGamepadSensorApi.h"

namespace platform {

namespace {

using Argument = AccelerometerSourceRow::Argument;
using Made = std::shared_ptr<Accelerometer>;

// Candidates keep the order of the table, so moving a row changes which source is preferred. The
// "auto" row has no maker for auto, which keeps it from containing itself. This must run only once
// the table is complete, because it calls rows(); calling it from makeRows() would re-enter the
// static's initialisation.
Made makeAuto(const AccelerometerOptions& options) {
    std::vector<AutoAccelerometer::Candidate> candidates;
    for (const AccelerometerSourceRow& row : AccelerometerFactory::rows()) {
        if (!row.makeForAuto)
            continue;
        AutoAccelerometer::Candidate candidate;
        // The options are captured by value because the candidate outlives this call and may be
        // made later.
        candidate.make = [make = row.makeForAuto, options] { return make(options); };
        candidate.retry = row.retryForAuto;
        candidates.push_back(std::move(candidate));
    }
    return std::make_shared<AutoAccelerometer>(std::move(candidates),
                                               std::make_shared<KeyboardTiltAccelerometer>());
}

Made makeIio(const AccelerometerOptions& options, std::string& error) {
    return IioAccelerometer::find(options.iioRoot, options.argument, error);
}

Made makePhyphox(const AccelerometerOptions& options, std::string& error) {
    // checkAddress() gives an empty text for a good address, otherwise the end of a sentence,
    // which is put after the quoted address.
    error = PhyphoxAccelerometer::checkAddress(options.argument);
    if (!error.empty()) {
        error = "phone address \"" + options.argument + "\" " + error;
        return nullptr;
    }
    return std::make_shared<PhyphoxAccelerometer>(options.argument);
}

Made makeRecording(const AccelerometerOptions& options, std::string& error) {
    AccelerometerRecording recording;
    // A recording that fails to load ends here with its own error, so no source is made from it.
    if (!recording.load(options.argument)) {
        error = "accelerometer recording " + recording.error();
        return nullptr;
    }
    return std::make_shared<RecordedAccelerometer>(std::move(recording), options.loop);
}

std::vector<AccelerometerSourceRow> makeRows() {
    return {
        {"auto", Argument::NONE, "",
         "the first there of gamepad, iio, phyphox (with a phone address) and sdl, else keyboard; one that "
         "turns up later is taken",
         [](const AccelerometerOptions& o, std::string&) { return makeAuto(o); }, nullptr},
        {"gamepad", Argument::NONE, "", "a game controller with motion sensors (the first one plugged in)",
         [](const AccelerometerOptions&, std::string&) -> Made {
             return std::make_shared<GamepadAccelerometer>(std::make_shared<SdlGamepadSensorApi>());
         },
         [](const AccelerometerOptions&) -> Made {
             return std::make_shared<GamepadAccelerometer>(std::make_shared<SdlGamepadSensorApi>());
         }},
        {"iio", Argument::OPTIONAL, "NAME", "a Linux IIO accelerometer (the first, or the one of this name)",
         makeIio,
         [](const AccelerometerOptions& o) -> Made {
             // Auto has nowhere to report an error, so the text is dropped. options.argument is
             // not used either, as it belongs to a source chosen by name.
             std::string ignored;
             return IioAccelerometer::find(o.iioRoot, "", ignored);
         },
         true},
        {"phyphox", Argument::REQUIRED, "URL",
         "a phone running phyphox with remote access (http://HOST:PORT); auto takes it when a phone address "
         "is set",
         makePhyphox,
         [](const AccelerometerOptions& o) -> Made {
             // Auto takes the address from options.phone, not options.argument. A missing or
             // malformed one yields no source instead of an error.
             if (o.phone.empty() || !PhyphoxAccelerometer::checkAddress(o.phone).empty())
                 return nullptr;
             return std::make_shared<PhyphoxAccelerometer>(o.phone);
         },
         false, PhyphoxAccelerometer::checkAddress},
        {"sdl", Argument::NONE, "", "the device's sensor through SDL",
         [](const AccelerometerOptions&, std::string&) -> Made {
             Made sensor = SdlAccelerometer::open();
             // Chosen by name, a sensor that can't be opened becomes one that delivers nothing, so
             // create() still returns a source. The auto maker below passes the null on instead,
             // so that a missing sensor does not pass for a found one.
             return sensor ? sensor : std::make_shared<NoAccelerometer>();
         },
         [](const AccelerometerOptions&) -> Made { return SdlAccelerometer::open(); }},
        {"keyboard", Argument::NONE, "", "the keyboard tilt: hold Space to tilt",
         [](const AccelerometerOptions&, std::string&) -> Made {
             return std::make_shared<KeyboardTiltAccelerometer>();
         },
         nullptr},
        {"inject", Argument::NONE, "", "readings pushed by a script",
         [](const AccelerometerOptions&, std::string&) -> Made {
             return std::make_shared<InjectedAccelerometer>();
         },
         nullptr},
        {"none", Argument::NONE, "", "no accelerometer",
         [](const AccelerometerOptions&, std::string&) -> Made {
             return std::make_shared<NoAccelerometer>();
         },
         nullptr},
        {"file", Argument::REQUIRED, "PATH", "recorded readings replayed in a loop", makeRecording, nullptr},
    };
}

}  // namespace

const std::vector<AccelerometerSourceRow>& AccelerometerFactory::rows() {
    // Built once, on the first call, and never changed, so the row pointers parse() returns stay
    // valid while the program runs.
    static const std::vector<AccelerometerSourceRow> ROWS = makeRows();
    return ROWS;
}

std::string AccelerometerFactory::choices() {
    std::string text;
    const auto& all = rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AccelerometerSourceRow& row = all[i];
        // The first name gets no separator and the last gets " or ", giving "auto, gamepad,
        // iio[:NAME], phyphox:URL" and so on up to "none or file:PATH".
        text += i == 0 ? "" : i + 1 == all.size() ? " or " : ", ";
        text += row.name;
        if (row.argument == Argument::OPTIONAL)
            text += "[:" + row.argumentName + "]";
        else if (row.argument == Argument::REQUIRED)
            text += ":" + row.argumentName;
    }
    return text;
}

const AccelerometerSourceRow* AccelerometerFactory::parse(const std::string& text, std::string& argument,
                                                          std::string& error) {
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    argument = colon == std::string::npos ? "" : text.substr(colon + 1);
    // Set in advance for every refusal below and cleared only on a match.
    error = "must be " + choices();
    for (const AccelerometerSourceRow& row : rows()) {
        if (row.name != name)
            continue;
        const bool given = colon != std::string::npos;
        // "sdl:" is refused because the colon alone counts as giving an argument. "iio" passes but
        // "iio:" does not, and "phyphox" needs its address. What the argument says is not checked
        // here; the row's maker does that.
        if ((row.argument == Argument::NONE && given) ||
            (row.argument != Argument::NONE && given && argument.empty()) ||
            (row.argument == Argument::REQUIRED && !given))
            return nullptr;
        error.clear();
        return &row;
    }
    return nullptr;
}

std::shared_ptr<Accelerometer> AccelerometerFactory::create(const std::string& name,
                                                            const AccelerometerOptions& options,
                                                            std::string& error) {
    // Cleared first, so a text left from an earlier call is not taken for a failure of this one.
    // The name must come without its argument: "iio:NAME" matches no row.
    error.clear();
    for (const AccelerometerSourceRow& row : rows())
        if (row.name == name)
            return row.make(options, error);
    error = "unknown accelerometer source \"" + name + "\" (" + choices() + ")";
    return nullptr;
}

}  // namespace platform
