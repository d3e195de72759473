/*
 * Exercises the accelerometer sources with no real hardware: delivery to listeners, the
 * process-wide device, unit conversion, and the factory that builds a source from a name or parses
 * one from setting text. Tests that push readings first reset the shared Scheduler and put it on a
 * virtual clock. The factory reports refusals by a null result plus text in an error string, so
 * both are checked together.
 */
#include "platform/sensors/Accelerometer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sensors/AccelerometerFactory.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/SdlAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

TEST(AccelerometerTest, ListenersAreWalkedOnASnapshot) {
    Scheduler::instance().reset();
    Scheduler::instance().useVirtualClock();
    InjectedAccelerometer source;
    std::vector<std::string> trace;
    // Declared before the first listener because that lambda captures it by reference. The real id
    // is filled in below and must be there before the push.
    Accelerometer::ListenerId second = 0;
    source.addListener([&](const AccelerometerReading& r) {
        trace.push_back("first " + std::to_string(r.z));
        // Both changes happen in the middle of a delivery. The removed listener must not run even
        // though its turn had not come, and the added one must wait for a later push, which leaves
        // a single trace entry.
        source.removeListener(second);
        source.addListener([&](const AccelerometerReading&) { trace.push_back("added"); });
    });
    second = source.addListener([&](const AccelerometerReading&) { trace.push_back("second"); });
    source.push(0, 1, 0.5);
    EXPECT_EQ(trace, (std::vector<std::string>{"first 0.500000"}));
    EXPECT_TRUE(source.hasReading());
    EXPECT_DOUBLE_EQ(source.lastReading().z, 0.5);
}

TEST(AccelerometerTest, TheDefaultDeviceHasNoAccelerometer) {
    auto device = Accelerometer::device();
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isSupported());
    EXPECT_EQ(device->updateInterval(), 20);
    auto injected = std::make_shared<InjectedAccelerometer>();
    Accelerometer::setDevice(injected);
    EXPECT_EQ(Accelerometer::device(), injected);
    // Null does not leave the device empty: an unsupported one takes its place. This also keeps
    // the injected source from staying installed for later tests.
    Accelerometer::setDevice(nullptr);
    EXPECT_FALSE(Accelerometer::device()->isSupported());
}

TEST(AccelerometerTest, SdlValuesAreConvertedFromMetresPerSecondSquared) {
    const float values[3] = {0.0f, -9.80665f, 4.903325f};
    const AccelerometerReading r = SdlAccelerometer::fromSi(values, 77);
    EXPECT_NEAR(r.x, 0.0, 1e-6);
    EXPECT_NEAR(r.y, -1.0, 1e-6);
    EXPECT_NEAR(r.z, 0.5, 1e-6);
    EXPECT_EQ(r.timeMs, 77);
}

TEST(AccelerometerTest, FactoryMakesEachSourceAndNamesBadChoices) {
    std::string error;
    AccelerometerOptions options;
    for (const char* kind : {"none", "keyboard", "inject"}) {
        EXPECT_TRUE(AccelerometerFactory::create(kind, options, error)) << kind;
        EXPECT_TRUE(error.empty());
    }
    // Refusals come after the successes because they write to the same error string, which the
    // loop expects to find empty.
    EXPECT_FALSE(AccelerometerFactory::create("gyro", options, error));
    EXPECT_NE(error.find("gyro"), std::string::npos);
    options.argument = "/nonexistent.txt";
    EXPECT_FALSE(AccelerometerFactory::create("file", options, error));
    EXPECT_NE(error.find("/nonexistent.txt"), std::string::npos);
    options.argument = "lis3dh";
    options.iioRoot = "/nonexistent-iio";
    EXPECT_FALSE(AccelerometerFactory::create("iio", options, error));
    EXPECT_NE(error.find("/nonexistent-iio"), std::string::npos);
}

// The settings' text names a row and, where the row takes one, the text after its colon.
TEST(AccelerometerTest, SettingTextNamesARowOfTheTable) {
    // A colon must be followed by text, so "iio" is accepted but "iio:" is refused. "file" cannot
    // do without its argument, and "sdl" takes none. For refused rows the argument column is not
    // compared.
    struct Case {
        const char* text;
        const char* row;  // nullptr: refused
        const char* argument;
    } cases[] = {
        {"auto", "auto", ""},
        {"gamepad", "gamepad", ""},
        {"iio", "iio", ""},
        {"iio:lis3dh", "iio", "lis3dh"},
        {"file:/r.csv", "file", "/r.csv"},
        {"keyboard", "keyboard", ""},
        {"file", nullptr, ""},
        {"file:", nullptr, ""},
        {"iio:", nullptr, ""},
        {"sdl:x", nullptr, ""},
        {"gyro", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string argument, error;
        const AccelerometerSourceRow* row = AccelerometerFactory::parse(c.text, argument, error);
        if (!c.row) {
            EXPECT_EQ(row, nullptr) << c.text;
            EXPECT_NE(error.find("iio[:NAME]"), std::string::npos) << error;
            continue;
        }
        // Stops the test here on null, since the next check dereferences row.
        ASSERT_NE(row, nullptr) << c.text << ": " << error;
        EXPECT_EQ(row->name, c.row);
        EXPECT_EQ(argument, c.argument);
    }
    EXPECT_EQ(AccelerometerFactory::choices(),
              "auto, gamepad, iio[:NAME], phyphox:URL, sdl, keyboard, inject, none or file:PATH");
}

// A listener held by a handle stops the source when the handle is dropped, and a handle that
// outlives its source does nothing.
TEST(AccelerometerTest, SubscriptionsRemoveTheirListenerWhenDropped) {
    Scheduler::instance().reset();
    Scheduler::instance().useVirtualClock();
    auto source = std::make_unique<InjectedAccelerometer>();
    int readings = 0;
    Subscription held = source->subscribe([&](const AccelerometerReading&) { ++readings; });
    {
        Subscription dropped = source->subscribe([&](const AccelerometerReading&) { readings += 10; });
        source->pushZ(0.5);
    }
    source->pushZ(0.5);
    // The first push reaches both listeners, 1 + 10 = 11. The inner handle ends with its block, so
    // the second push adds only 1.
    EXPECT_EQ(readings, 12);
    held.end();
    EXPECT_FALSE(source->hasListeners());
    held = source->subscribe([&](const AccelerometerReading&) { ++readings; });
    // Destroys the source while the handle still refers to it, which is why the source is held by
    // a unique_ptr.
    source.reset();
    held.end();
    EXPECT_FALSE(held.active());
}

}  // namespace
}  // namespace platform
