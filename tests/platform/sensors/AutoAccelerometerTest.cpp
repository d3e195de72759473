/*
 * Checks how a source built from ordered candidates and a keyboard fallback chooses between them,
 * and how it switches while listeners stay attached. The fixture keeps shared pointers to two fake
 * hardware sources and the keyboard, so a test can change what is present behind the source's
 * back. A change is then picked up by building a new AutoAccelerometer, by calling rescan, or by
 * advancing the virtual clock through a recheck.
 */
#include "platform/sensors/AutoAccelerometer.h"

#include <gtest/gtest.h>

#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

// A stand-in for a hardware source: there or not as the test says, named, live.
class FakeSource : public InjectedAccelerometer {
public:
    // Starts absent, so the keyboard is chosen until a test says otherwise.
    explicit FakeSource(std::string name) : _name(std::move(name)) { setSupported(false); }
    std::string label() const override { return _name; }
    bool isHardware() const override { return true; }
    // Only counts the call. Presence stays under the test's control through setSupported.
    void rescan() override { ++rescans; }
    int rescans = 0;

private:
    std::string _name;
};

class AutoAccelerometerTest : public ::testing::Test {
protected:
    // The scheduler is a singleton that outlives each fixture, so it is reset both before and
    // after a test. On the virtual clock, time moves when a test calls advance.
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    AutoAccelerometer::Candidate candidate(std::shared_ptr<Accelerometer> source) {
        AutoAccelerometer::Candidate made;
        // Hands out the same object on every call, so the fixture's pointer can be compared with
        // current() and used to drive the chosen source.
        made.make = [source] { return source; };
        return made;
    }
    // List order is priority: the gamepad wins over the iio source when both are present. Each
    // call builds a new chooser, so nothing carries over from an earlier choice.
    std::shared_ptr<AutoAccelerometer> make() {
        return std::make_shared<AutoAccelerometer>(
            std::vector<AutoAccelerometer::Candidate>{candidate(_gamepad), candidate(_iio)}, _keyboard);
    }

    Scheduler& _scheduler = Scheduler::instance();
    std::shared_ptr<FakeSource> _gamepad = std::make_shared<FakeSource>("MANDO: DualSense");
    std::shared_ptr<FakeSource> _iio = std::make_shared<FakeSource>("ACELERÓMETRO DEL EQUIPO");
    std::shared_ptr<KeyboardTiltAccelerometer> _keyboard = std::make_shared<KeyboardTiltAccelerometer>();
};

TEST_F(AutoAccelerometerTest, TakesTheFirstPresentInOrderElseTheKeyboard) {
    EXPECT_EQ(make()->current(), _keyboard);
    EXPECT_EQ(make()->label(), "SIN MÓVIL: PULSA ESPACIO");
    EXPECT_FALSE(make()->isHardware());
    _iio->setSupported(true);
    EXPECT_EQ(make()->current(), _iio);
    _gamepad->setSupported(true);
    auto chosen = make();
    EXPECT_EQ(chosen->current(), _gamepad);
    EXPECT_EQ(chosen->label(), "MANDO: DualSense");
    EXPECT_TRUE(chosen->isHardware());
    EXPECT_GT(_gamepad->rescans, 0);  // asked to look for its hardware before being judged
}

// A controller plugged in while a screen listens is taken within a recheck; its readings come
// through and the keyboard's stop; pulling it out gives the keyboard back.
TEST_F(AutoAccelerometerTest, ASourceThatTurnsUpWhileRunningIsTaken) {
    auto source = make();
    std::vector<double> seen;
    int changes = 0;
    Subscription listening = source->subscribe([&](const AccelerometerReading& r) { seen.push_back(r.z); });
    Subscription watching = source->watch([&] { ++changes; });
    _scheduler.advance(100);
    EXPECT_EQ(seen.size(), 5u);  // the keyboard tilt at 50 Hz

    _gamepad->setSupported(true);
    _scheduler.advance(AutoAccelerometer::RECHECK_MS);
    EXPECT_EQ(source->current(), _gamepad);
    EXPECT_EQ(changes, 1);
    // Drops what the keyboard delivered during the recheck wait, so the next check sees only
    // readings made after the switch.
    seen.clear();
    _scheduler.advance(100);
    EXPECT_TRUE(seen.empty());
    // Arrives through the subscription taken out before the switch; the listener did not have to
    // subscribe again.
    _gamepad->push(0, 0, 0.42);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen[0], 0.42);
    // The source left behind must lose its listener, or both sources would feed the same
    // subscriber.
    EXPECT_FALSE(_keyboard->hasListeners());

    _gamepad->setSupported(false);
    _scheduler.advance(AutoAccelerometer::RECHECK_MS);
    EXPECT_EQ(source->current(), _keyboard);
    EXPECT_FALSE(_gamepad->hasListeners());
    EXPECT_EQ(changes, 2);

    // The watch handle is still alive here, so watching for changes does not by itself keep the
    // keyboard listened to.
    listening.end();
    EXPECT_FALSE(_keyboard->hasListeners());
}

TEST_F(AutoAccelerometerTest, MakersAreAskedAtTheFirstQuestionAndAgainOnlyWhenTheyMayRetry) {
    int asked[2] = {0, 0};
    std::vector<AutoAccelerometer::Candidate> candidates;
    for (bool retry : {false, true}) {
        AutoAccelerometer::Candidate c;
        c.make = [&asked, retry]() -> std::shared_ptr<Accelerometer> {
            // The bool doubles as the index: 0 counts the maker asked once, 1 the one that may be
            // retried.
            ++asked[retry];
            return nullptr;
        };
        c.retry = retry;
        candidates.push_back(std::move(c));
    }
    AutoAccelerometer source(std::move(candidates), _keyboard);
    EXPECT_EQ(asked[0] + asked[1], 0) << "nothing is looked for before the source is asked about";
    EXPECT_EQ(source.label(), _keyboard->label());
    source.rescan();
    source.rescan();
    EXPECT_EQ(asked[0], 1);
    // The label call asks both makers once, and each of the two rescans asks only the retrying one
    // again: 1 + 2 = 3. A null result leaves the keyboard in use.
    EXPECT_EQ(asked[1], 3);
}

TEST_F(AutoAccelerometerTest, KeysGoToTheSourceInUse) {
    auto source = make();
    EXPECT_TRUE(source->handleKey(KeyboardTiltAccelerometer::SPACE_KEY, true));
    EXPECT_TRUE(_keyboard->isHeld());
    _gamepad->setSupported(true);
    // Switches at once, without waiting for the clock. The same key is then reported as not
    // handled, because the gamepad is now the source in use.
    source->rescan();
    EXPECT_FALSE(source->handleKey(KeyboardTiltAccelerometer::SPACE_KEY, false));
}

}  // namespace
}  // namespace platform
