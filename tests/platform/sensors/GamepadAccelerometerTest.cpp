/*
 * Plugs fake controllers into GamepadAccelerometer and checks which one it takes, how it converts
 * the values and when it delivers them. FakeGamepads sits behind the source as its
 * GamepadSensorApi: a test changes the shared pads, advances the scheduler's virtual clock, and
 * the source's polls and rescans pick the change up. Readings come back through subscribe, changes
 * of availability through watch. Time moves by the amounts given to advance, so the counts of
 * readings can be exact.
 */
#include "platform/sensors/GamepadAccelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/time/Scheduler.h"

namespace platform {
namespace {

// Controllers that a test plugs in and pulls out; each handle is the controller's slot + 1.
class FakeGamepads : public GamepadSensorApi {
public:
    // The defaults describe a plugged controller lying face up: its y axis carries one g, 9.80665
    // m/s².
    struct Pad {
        std::string name;
        bool accelerometer = true;
        bool plugged = true;
        float values[3] = {0, 9.80665f, 0};
    };
    std::vector<Pad> pads;
    // Opens less closes, so 0 means that the source gave back what it had opened.
    int open_ = 0;

    void update() override {}
    int deviceCount() override {
        int count = 0;
        for (const Pad& pad : pads)
            count += pad.plugged ? 1 : 0;
        return count;
    }
    // The index counts plugged pads alone, while the handle keeps the slot in the vector: with
    // slot 0 unplugged, open(0) gives handle 2. Adding 1 keeps slot 0 apart from the null returned
    // when no pad matches.
    Handle open(int index) override {
        for (std::size_t slot = 0; slot < pads.size(); ++slot)
            if (pads[slot].plugged && index-- == 0) {
                ++open_;
                return reinterpret_cast<Handle>(slot + 1);
            }
        return nullptr;
    }
    void close(Handle) override { --open_; }
    // Works for a pad that was pulled out too, because unplugging clears a flag and leaves the
    // slot in place. That is how attached can answer false for a handle still held.
    Pad& pad(Handle h) { return pads[reinterpret_cast<std::size_t>(h) - 1]; }
    bool attached(Handle h) override { return pad(h).plugged; }
    std::string name(Handle h) override { return pad(h).name; }
    bool hasAccelerometer(Handle h) override { return pad(h).accelerometer; }
    bool enableAccelerometer(Handle h) override { return pad(h).accelerometer; }
    bool readAccelerometer(Handle h, float values[3]) override {
        std::copy(pad(h).values, pad(h).values + 3, values);
        return true;
    }
};

class GamepadAccelerometerTest : public ::testing::Test {
protected:
    // The scheduler is shared by the whole test program, so it is reset before and after each
    // test.
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    // Shared with the source under test, so pads can be changed after the source was built.
    std::shared_ptr<FakeGamepads> _pads = std::make_shared<FakeGamepads>();
    Scheduler& _scheduler = Scheduler::instance();
};

// m/s² on the controller's axes become g on a phone's: right stays right, the far end is the top,
// out of the face is out of the screen. A controller lying face up reads as a phone lying face up.
TEST(GamepadAxesTest, AControllerOnItsFaceReadsAsAPhoneOnItsBack) {
    struct Case {
        float x, y, z;
        double phoneX, phoneY, phoneZ;
    } cases[] = {
        {0, 9.80665f, 0, 0, 0, 1},   // face up
        {9.80665f, 0, 0, 1, 0, 0},   // right side up
        {0, 0, -9.80665f, 0, 1, 0},  // far end up: the phone's top up
        {0, 0, 4.903325f, 0, -0.5, 0},
    };
    for (const Case& c : cases) {
        const float values[3] = {c.x, c.y, c.z};
        // In the last case z is half of 9.80665 and the phone's y is the controller's z turned
        // round, hence -0.5.
        const AccelerometerReading r = GamepadAccelerometer::fromController(values, 9);
        EXPECT_NEAR(r.x, c.phoneX, 1e-6);
        EXPECT_NEAR(r.y, c.phoneY, 1e-6);
        EXPECT_NEAR(r.z, c.phoneZ, 1e-6);
        EXPECT_EQ(r.timeMs, 9);
    }
}

TEST_F(GamepadAccelerometerTest, TakesTheFirstControllerWithAnAccelerometer) {
    _pads->pads = {{"Xbox Controller", false}, {"DualSense Wireless Controller"}, {"Pro Controller"}};
    GamepadAccelerometer source(_pads);
    EXPECT_TRUE(source.isSupported());
    EXPECT_EQ(source.label(), "MANDO: DualSense Wireless Controller");
    EXPECT_TRUE(source.hint().empty());
    EXPECT_EQ(_pads->open_, 1);  // the one without a sensor was closed again
}

TEST_F(GamepadAccelerometerTest, HotPlugAndUnplugWhileRunning) {
    GamepadAccelerometer source(_pads);
    EXPECT_FALSE(source.isSupported());
    EXPECT_FALSE(source.hint().empty());
    std::vector<AccelerometerReading> seen;
    int changes = 0;
    Subscription listening = source.subscribe([&](const AccelerometerReading& r) { seen.push_back(r); });
    Subscription watching = source.watch([&] { ++changes; });
    _scheduler.advance(1000);
    EXPECT_TRUE(seen.empty());

    _pads->pads = {{"Joy-Con (L)"}};
    _scheduler.advance(GamepadAccelerometer::RESCAN_MS);
    EXPECT_TRUE(source.isSupported());
    EXPECT_EQ(changes, 1);
    // Counted after the rescan, which may already have brought readings. The next 100 ms then add
    // five, one every 20 ms.
    const std::size_t before = seen.size();
    _scheduler.advance(100);
    EXPECT_EQ(seen.size(), before + 5);
    EXPECT_NEAR(seen.back().z, 1, 1e-6);

    _pads->pads[0].plugged = false;
    _scheduler.advance(100);
    EXPECT_FALSE(source.isSupported());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(_pads->open_, 0);
    EXPECT_EQ(seen.size(), before + 5);
}

TEST_F(GamepadAccelerometerTest, ValuesNotFiniteOrBeyondSixteenGAreDropped) {
    _pads->pads = {{"DualShock 4"}};
    GamepadAccelerometer source(_pads);
    int readings = 0;
    Subscription listening = source.subscribe([&](const AccelerometerReading&) { ++readings; });
    // 170 m/s² is 17.3 g, just past the limit. One 20 ms poll passes for each value.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 170.0f}) {
        _pads->pads[0].values[1] = bad;
        _scheduler.advance(20);
    }
    EXPECT_EQ(readings, 0);
    _pads->pads[0].values[1] = 150;  // 15.3 g: a hard knock, still a reading
    _scheduler.advance(20);
    EXPECT_EQ(readings, 1);
}

}  // namespace
}  // namespace platform
