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
    Accelerometer::ListenerId second = 0;
    source.addListener([&](const AccelerometerReading& r) {
        trace.push_back("first " + std::to_string(r.z));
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
    for (const char* kind : {"none", "keyboard", "injected"}) {
        EXPECT_TRUE(AccelerometerFactory::create(kind, "", error)) << kind;
        EXPECT_TRUE(error.empty());
    }
    EXPECT_FALSE(AccelerometerFactory::create("gyro", "", error));
    EXPECT_NE(error.find("gyro"), std::string::npos);
    EXPECT_FALSE(AccelerometerFactory::create("recording", "/nonexistent.txt", error));
    EXPECT_NE(error.find("/nonexistent.txt"), std::string::npos);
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
    EXPECT_EQ(readings, 12);
    held.end();
    EXPECT_FALSE(source->hasListeners());
    held = source->subscribe([&](const AccelerometerReading&) { ++readings; });
    source.reset();
    held.end();
    EXPECT_FALSE(held.active());
}

}  // namespace
}  // namespace platform
