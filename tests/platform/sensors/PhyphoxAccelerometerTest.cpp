/*
 * Runs PhyphoxAccelerometer against a fake phone that serves a recorded trace over HTTP, and
 * compares what arrives with the recording itself. The fixture subscribes to the source, keeps the
 * readings and feeds them to a RepetitionCounter, while runUntil drives the scheduler until a
 * condition holds. Tests disturb the phone midway by pausing it, restarting its session, taking it
 * away or making it answer badly, then play to the end. An equal repetition count shows that the
 * disturbance lost nothing the app would count. The table at the end checks which addresses are
 * accepted.
 */
#include "platform/sensors/PhyphoxAccelerometer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RepetitionCounter.h"
#include "platform/net/HttpClient.h"
#include "platform/sensors/AccelerometerRecording.h"
#include "platform/time/Scheduler.h"
#include "support/FakePhyphox.h"
#include "support/LoopbackServer.h"

namespace platform {
namespace {

using tornevik::test::FakePhyphox;
using State = PhyphoxAccelerometer::State;

// Loads a recording from the source tree named by TORNEVIK_SOURCE_DIR. A missing variable or file
// marks the test as failed without stopping it, since this function returns a value.
std::vector<AccelerometerReading> trace(const char* file) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    AccelerometerRecording recording;
    if (!source || !recording.load(std::string(source) + "/assets/recordings/" + file))
        ADD_FAILURE() << "missing recording " << file;
    return recording.readings();
}

// The reference count: the same rule applied straight to the recording, with no network between.
int countOf(const std::vector<AccelerometerReading>& readings) {
    RepetitionCounter counter;
    for (const auto& r : readings)
        counter(r);
    return counter.count;
}

// These tests run on the real clock against a real server: the waits are generous bounds for a
// loaded machine, never timing asserts.
class PhyphoxAccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override { _scheduler.useRealClock(); }
    // The subscription goes first because its callback writes into this fixture; then requests
    // still running are cancelled, and last the shared scheduler is cleared for the next test.
    void TearDown() override {
        _listener = {};
        HttpClient::instance().cancelAll();
        _scheduler.reset();
    }

    // Assigning to _listener keeps the subscription alive after this returns; it lasts until the
    // member is cleared or replaced.
    void listen(PhyphoxAccelerometer& source) {
        _listener = source.subscribe([this](const AccelerometerReading& r) {
            _counter(r);
            _readings.push_back(r);
        });
    }

    // Runs the scheduler until `done` holds or `limitMs` of real time have passed.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs = 8000) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        // The condition is tested before the deadline, so one that already holds succeeds at once.
        // The deadline is looked at between rounds of work, and a run can therefore end a little
        // after it.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            _scheduler.waitForWork(5000);
            _scheduler.runDue();
        }
        return true;
    }
    // The condition is never true, so the whole time passes; the false that comes back is expected
    // and ignored.
    void runFor(std::int64_t ms) {
        runUntil([] { return false; }, ms);
    }

    // Plays the phone to the end of its trace (and a little more, for the last poll).
    void playToTheEnd(FakePhyphox& phone) {
        // 20 s bounds the whole trace. A failed ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(runUntil([&] { return phone.finished(); }, 20000));
        runFor(300);
    }

    // Plays the phone, listens to the source and runs until `count` readings have come.
    bool playAndListen(FakePhyphox& phone, PhyphoxAccelerometer& source, std::size_t count) {
        phone.play();
        listen(source);
        // Strictly more than count: with 50 it waits for the 51st reading.
        return runUntil([&] { return _readings.size() > count; });
    }

    // Equal times are allowed. Starting at 1 keeps i - 1 in range, and a list of none or one
    // passes.
    void expectTimesNeverGoBack() const {
        for (std::size_t i = 1; i < _readings.size(); ++i)
            ASSERT_LE(_readings[i - 1].timeMs, _readings[i].timeMs) << "reading " << i;
    }

    Scheduler& _scheduler = Scheduler::instance();
    Subscription _listener;
    RepetitionCounter _counter;
    std::vector<AccelerometerReading> _readings;
};

TEST_F(PhyphoxAccelerometerTest, CountsWhatTheFileReplayOfTheSameTraceCounts) {
    const auto readings = trace("three-quick-repetitions.txt");
    // The second argument is the speed of play: 2.0 gets through the trace in half its recorded
    // time.
    FakePhyphox phone(readings, 2.0);
    PhyphoxAccelerometer source(phone.url());
    phone.play();
    listen(source);
    playToTheEnd(phone);
    EXPECT_EQ(_counter.count, countOf(readings));
    EXPECT_EQ(source.state(), State::RECEIVING);
    EXPECT_EQ(source.hint(), "");
    // Every reading after the anchoring one arrives once, in order, converted to g.
    ASSERT_FALSE(_readings.empty());
    // The first reading received is the anchor; its z is looked up in the recording to learn where
    // delivery began. Without a match next reaches readings.size(), the difference below is 0, and
    // the size check fails before readings[next] is used.
    std::size_t next = 0;
    while (next < readings.size() && readings[next].z != _readings.front().z)
        ++next;
    ASSERT_EQ(readings.size() - next, _readings.size());
    for (std::size_t i = 0; i < _readings.size(); ++i)
        ASSERT_NEAR(_readings[i].z, readings[next + i].z, 1e-9) << i;
    // The phone's own spacing of 20 ms (10 ms at double speed) survives.
    EXPECT_EQ(_readings.back().timeMs - _readings.front().timeMs,
              (readings.back().timeMs - readings[next].timeMs));
    expectTimesNeverGoBack();
}

TEST_F(PhyphoxAccelerometerTest, ReadingsMadeBeforeTheStartAreNotDelivered) {
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    phone.play();
    runFor(600);  // 2.4 s of the trace, two repetitions, before anyone listens
    PhyphoxAccelerometer source(phone.url());
    listen(source);
    playToTheEnd(phone);
    // At least one repetition must be missing, but at most three: the two already played and one
    // that the start may cut through. With a reference count of 10, results from 7 to 9 pass.
    EXPECT_LT(_counter.count, countOf(readings));
    EXPECT_GE(_counter.count, countOf(readings) - 3);
    EXPECT_LT(_readings.size(), readings.size() - 100);
}

TEST_F(PhyphoxAccelerometerTest, APausedPhoneIsAskedToStartAndNothingIsLost) {
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    PhyphoxAccelerometer source(phone.url());
    // Readings must be flowing first, so that the pause interrupts a stream already being
    // received.
    ASSERT_TRUE(playAndListen(phone, source, 50));
    phone.pause();
    ASSERT_TRUE(runUntil([&] { return phone.startRequests() > 0; }));
    // Both sides are checked: the source must be receiving and the phone must really be measuring
    // again.
    ASSERT_TRUE(runUntil([&] { return source.state() == State::RECEIVING && phone.measuring(); }));
    playToTheEnd(phone);
    EXPECT_EQ(_counter.count, countOf(readings));
    expectTimesNeverGoBack();
}

TEST_F(PhyphoxAccelerometerTest, PausedNoteSaysToPressPlayWhenThePhoneStaysPaused) {
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    // The phone takes the start request but stays paused, as it would if it had to be started by
    // hand.
    phone.setObeysStart(false);
    PhyphoxAccelerometer source(phone.url());
    listen(source);
    // More than ten polls give a source that repeats its start request time to show it.
    ASSERT_TRUE(runUntil([&] { return phone.getRequests() > 10; }));
    EXPECT_EQ(source.state(), State::PAUSED);
    EXPECT_NE(source.hint().find("pulsa"), std::string::npos);
    EXPECT_EQ(phone.startRequests(), 1u);  // asked once for the pause, not on every poll
}

TEST_F(PhyphoxAccelerometerTest, ANewSessionStartsASegmentAndTheCountGoesOn) {
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    PhyphoxAccelerometer source(phone.url());
    ASSERT_TRUE(playAndListen(phone, source, 100));
    phone.newSession();
    // Segments are counted from 1, so 2 means the new session has been noticed.
    ASSERT_TRUE(runUntil([&] { return source.segments() == 2; }));
    EXPECT_NE(source.hint().find("Nueva sesión"), std::string::npos);
    playToTheEnd(phone);
    // The counter is not reset between segments, and the times must stay in order across the
    // border.
    EXPECT_EQ(_counter.count, countOf(readings));
    expectTimesNeverGoBack();
}

TEST_F(PhyphoxAccelerometerTest, APhoneThatGoesAwayAndComesBackLosesNothing) {
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    PhyphoxAccelerometer source(phone.url());
    ASSERT_TRUE(playAndListen(phone, source, 50));
    phone.goAway();
    // A phone that has already delivered readings becomes LOST; one that never answered is
    // UNREACHABLE, as a later test shows.
    ASSERT_TRUE(runUntil([&] { return source.state() == State::LOST; }));
    EXPECT_NE(source.hint().find("conexión"), std::string::npos);
    const int countWhileAway = _counter.count;
    runFor(400);
    phone.comeBack();
    ASSERT_TRUE(runUntil([&] { return source.state() == State::RECEIVING; }));
    // The comeback must not reset or lower the count. The full count at the end then shows that
    // the gap was made good.
    EXPECT_GE(_counter.count, countWhileAway);
    playToTheEnd(phone);
    EXPECT_EQ(_counter.count, countOf(readings));
    expectTimesNeverGoBack();
}

// One way of answering badly, with the state it must lead to and a piece of the note shown to the
// user. The name becomes the end of the test's name.
struct FaultCase {
    const char* name;
    FakePhyphox::Fault fault;
    State state;
    const char* noteHas;
    bool keepsEverything;  // a huge answer re-anchors, so what it held is skipped
};

class PhyphoxFaultTest : public PhyphoxAccelerometerTest, public ::testing::WithParamInterface<FaultCase> {};

// While the phone answers badly the source says so; once it answers well again readings go on
// from the last one received.
TEST_P(PhyphoxFaultTest, FaultyAnswersShowANoteAndReadingsGoOnAfterThem) {
    const FaultCase& c = GetParam();
    const auto readings = trace("ten-repetitions.txt");
    FakePhyphox phone(readings, 4.0);
    PhyphoxAccelerometer source(phone.url());
    ASSERT_TRUE(playAndListen(phone, source, 20));
    phone.setFault(c.fault);
    // The fault stays on until the source has reacted; clearing it earlier could let the fault go
    // unnoticed.
    ASSERT_TRUE(runUntil([&] { return source.state() == c.state; }));
    EXPECT_NE(source.hint().find(c.noteHas), std::string::npos) << source.hint();
    phone.setFault(FakePhyphox::Fault::NONE);
    ASSERT_TRUE(runUntil([&] { return source.state() == State::RECEIVING; }));
    playToTheEnd(phone);
    if (c.keepsEverything)
        EXPECT_EQ(_counter.count, countOf(readings));
    // The one check on the count for the huge answer, where part of the trace may be skipped.
    EXPECT_GT(_counter.count, 0);
    expectTimesNeverGoBack();
}

// Stalled leads to LOST like a phone that went away, while answers that arrive but cannot be used
// lead to BAD_ANSWER or WRONG_EXPERIMENT. gtest wants unique names of letters and digits here.
INSTANTIATE_TEST_SUITE_P(
    Faults, PhyphoxFaultTest,
    ::testing::Values(
        FaultCase{"Malformed", FakePhyphox::Fault::MALFORMED, State::BAD_ANSWER, "phyphox", true},
        FaultCase{"Truncated", FakePhyphox::Fault::TRUNCATED, State::BAD_ANSWER, "phyphox", true},
        FaultCase{"NoBuffers", FakePhyphox::Fault::NO_BUFFERS, State::WRONG_EXPERIMENT, "Aceleración con g",
                  true},
        FaultCase{"Huge", FakePhyphox::Fault::HUGE, State::BAD_ANSWER, "phyphox", false},
        FaultCase{"Stalled", FakePhyphox::Fault::STALLED, State::LOST, "conexión", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhyphoxAccelerometerTest, AnUnreachablePhoneIsNamedAndStoppingEndsThePolling) {
    PhyphoxAccelerometer source(tornevik::test::LoopbackServer::closedUrl());
    listen(source);
    ASSERT_TRUE(runUntil([&] { return source.state() == State::UNREACHABLE; }));
    EXPECT_NE(source.hint().find(source.address().substr(std::string("http://").size())), std::string::npos)
        << source.hint();
    // Dropping the last subscription must stop the source at once: state IDLE and no request left
    // running.
    _listener = {};
    EXPECT_EQ(source.state(), State::IDLE);
    EXPECT_EQ(HttpClient::instance().inFlight(), 0u);
}

TEST(PhyphoxAddressTest, OnlyAPlainHttpHostAndPortIsTaken) {
    struct Case {
        const char* address;
        bool ok;
    };
    // Ports 0 and 65536 lie just outside the range 1 to 65535. A single trailing slash is
    // accepted, but a path, a user, a query or a space is not.
    const Case cases[] = {
        {"http://192.168.1.20:8080", true},
        {"http://192.168.1.20:8080/", true},
        {"http://phone.local", true},
        {"http://[fe80::1]:8080", true},
        {"https://192.168.1.20:8080", false},
        {"192.168.1.20:8080", false},
        {"http://:8080", false},
        {"http://host:0", false},
        {"http://host:65536", false},
        {"http://host:80x", false},
        {"http://host/get", false},
        {"http://user@host", false},
        {"http://host?x=1", false},
        {"http://ho st", false},
        {"http://[fe80::1", false},
        {"", false},
    };
    // checkAddress returns an empty text for a good address and a complaint otherwise.
    for (const Case& c : cases)
        EXPECT_EQ(PhyphoxAccelerometer::checkAddress(c.address).empty(), c.ok) << c.address;
    // host drops the scheme, the port and the slash, but keeps the brackets of an IPv6 address.
    EXPECT_EQ(PhyphoxAccelerometer("http://192.168.1.20:8080/").host(), "192.168.1.20");
    EXPECT_EQ(PhyphoxAccelerometer("http://[fe80::1]:80").host(), "[fe80::1]");
}

}  // namespace
}  // namespace platform
