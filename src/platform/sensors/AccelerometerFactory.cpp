#include "platform/sensors/AccelerometerFactory.h"

#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/sensors/NoAccelerometer.h"
#include "platform/sensors/PhyphoxAccelerometer.h"
#include "platform/sensors/RecordedAccelerometer.h"
#include "platform/sensors/SdlAccelerometer.h"

namespace platform {

std::shared_ptr<Accelerometer> AccelerometerFactory::create(const std::string& kind,
                                                            const std::string& recordingPath,
                                                            std::string& error, bool loop) {
    error.clear();
    if (kind == "none") {
        return std::make_shared<NoAccelerometer>();
    }
    if (kind == "sdl") {
        std::shared_ptr<Accelerometer> sensor = SdlAccelerometer::open();
        return sensor ? sensor : std::make_shared<NoAccelerometer>();
    }
    if (kind == "keyboard") {
        return std::make_shared<KeyboardTiltAccelerometer>();
    }
    if (kind == "injected") {
        return std::make_shared<InjectedAccelerometer>();
    }
    if (kind == "recording") {
        AccelerometerRecording recording;
        if (!recording.load(recordingPath)) {
            error = "accelerometer recording " + recording.error();
            return nullptr;
        }
        return std::make_shared<RecordedAccelerometer>(std::move(recording), loop);
    }
    if (kind == "phyphox") {
        error = PhyphoxAccelerometer::checkAddress(recordingPath);
        if (!error.empty()) {
            error = "phone address \"" + recordingPath + "\" " + error;
            return nullptr;
        }
        return std::make_shared<PhyphoxAccelerometer>(recordingPath);
    }
    error =
        "unknown accelerometer source \"" + kind + "\" (none, sdl, keyboard, recording, phyphox or injected)";
    return nullptr;
}

}  // namespace platform
