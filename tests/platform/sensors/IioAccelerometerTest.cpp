/*
 * Builds device folders in a temporary tree and checks that IioAccelerometer finds an
 * accelerometer there, turns its attribute files into g and keeps polling it. A test writes
 * attributes with device, gets a source from find, and either reads once or subscribes and
 * advances the virtual clock. The files are the state shared between test and source: rewriting or
 * removing them between polls plays a new value or a device that has gone. The mount matrix parser
 * is tested on its own at the end.
 */
#include "platform/sensors/IioAccelerometer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/time/Scheduler.h"
#include "support/TempConfigDir.h"

namespace platform {
namespace {

// Raw values times scale are in m/s², so expected results are written in m/s² and divided by G.
constexpr double G = IioAccelerometer::STANDARD_GRAVITY;

// A fake /sys/bus/iio/devices: one folder a device, one file an attribute.
class IioAccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scheduler.reset();
        _scheduler.useVirtualClock();
    }
    void TearDown() override { _scheduler.reset(); }

    std::string root() const { return (_tree.path() / "devices").string(); }
    // Writes the named attributes and leaves the folder's other files alone, so a later call with
    // a single entry changes that one value. The newline is added because sysfs attributes end
    // with one.
    void device(const std::string& folder, const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files)
            _tree.writeFile("devices/" + folder + "/" + name, text + "\n");
    }
    // An empty name accepts the first accelerometer. The check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value; a failed search prints its error and
    // returns null.
    std::shared_ptr<IioAccelerometer> find(const std::string& name = "") {
        std::string error;
        auto found = IioAccelerometer::find(root(), name, error);
        EXPECT_TRUE(found) << error;
        return found;
    }

    TempConfigDir _tree{"iio"};
    Scheduler& _scheduler = Scheduler::instance();
};

TEST_F(IioAccelerometerTest, RawValuesBecomeGWithScaleOffsetAndMountMatrix) {
    // The offset is added before scaling: x in the second case is (8 + 2) * 0.5 = 5 m/s², and y is
    // (-2 + 2) * 1 = 0. With the mount matrix, the first row 0, 1, 0 picks raw y, so x becomes 2,
    // and the last row turns 9.80665 into -1 g.
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        double x, y, z;
    } cases[] = {
        {"shared scale",
         {{"in_accel_scale", "0.01"},
          {"in_accel_x_raw", "0"},
          {"in_accel_y_raw", "-100"},
          {"in_accel_z_raw", "490"}},
         0,
         -1.0 / G,
         4.9 / G},
        {"per-axis scale wins, shared offset",
         {{"in_accel_scale", "1"},
          {"in_accel_x_scale", "0.5"},
          {"in_accel_offset", "2"},
          {"in_accel_x_raw", "8"},
          {"in_accel_y_raw", "-2"},
          {"in_accel_z_raw", "7.80665"}},
         5 / G,
         0,
         1},
        {"mount matrix swaps x and y and turns z over",
         {{"in_accel_scale", "1"},
          {"in_accel_mount_matrix", "0, 1, 0; 1, 0, 0; 0, 0, -1"},
          {"in_accel_x_raw", "1"},
          {"in_accel_y_raw", "2"},
          {"in_accel_z_raw", "9.80665"}},
         2 / G,
         1 / G,
         -1},
        {"a mount matrix that is not one is ignored",
         {{"in_accel_scale", "1"},
          {"mount_matrix", "0, 1; 1, 0"},
          {"in_accel_x_raw", "1"},
          {"in_accel_y_raw", "2"},
          {"in_accel_z_raw", "3"}},
         1 / G,
         2 / G,
         3 / G},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's device has to go, or find could return it instead of the new one.
        std::filesystem::remove_all(root());
        device("iio:device" + std::to_string(n++), c.files);
        auto source = find();
        ASSERT_TRUE(source);
        AccelerometerReading r;
        ASSERT_TRUE(source->read(r));
        EXPECT_NEAR(r.x, c.x, 1e-9);
        EXPECT_NEAR(r.y, c.y, 1e-9);
        EXPECT_NEAR(r.z, c.z, 1e-9);
    }
}

TEST_F(IioAccelerometerTest, FindsTheFirstAccelerometerOrTheOneNamedAndSaysWhyNot) {
    // This light sensor comes first but has no in_accel files, so the search must pass over it to
    // device1.
    device("iio:device0", {{"name", "als"}, {"in_illuminance_raw", "5"}});
    device("iio:device1",
           {{"name", "bmc150"}, {"in_accel_x_raw", "1"}, {"in_accel_y_raw", "1"}, {"in_accel_z_raw", "1"}});
    device("iio:device2",
           {{"name", "lis3dh"}, {"in_accel_x_raw", "1"}, {"in_accel_y_raw", "1"}, {"in_accel_z_raw", "1"}});
    EXPECT_EQ(find()->name(), "bmc150");
    EXPECT_EQ(find("lis3dh")->name(), "lis3dh");
    std::string error;
    // A failed search returns null and names what was looked for: the sensor here, the folder in
    // the next one.
    EXPECT_FALSE(IioAccelerometer::find(root(), "mma8452", error));
    EXPECT_NE(error.find("mma8452"), std::string::npos);
    EXPECT_FALSE(IioAccelerometer::find(root() + "/nothing", "", error));
    EXPECT_NE(error.find(root() + "/nothing"), std::string::npos);
}

// Polled at the device's sampling frequency (else 50 Hz); a value beyond 16 g or not a number is
// dropped, the next good one comes through.
TEST_F(IioAccelerometerTest, PollsAtTheSamplingFrequencyAndDropsBadValues) {
    // 100 Hz gives 1000 / 100 = 10 ms between polls. There is no scale file, and a raw 9.80665
    // reads as 1 g, so a missing scale counts as 1.
    device("a", {{"in_accel_x_raw", "0"},
                 {"in_accel_y_raw", "0"},
                 {"in_accel_z_raw", "9.80665"},
                 {"in_accel_sampling_frequency", "100.000000"}});
    auto fast = find();
    EXPECT_EQ(fast->pollIntervalMs(), 10);
    std::vector<AccelerometerReading> seen;
    Subscription listening = fast->subscribe([&](const AccelerometerReading& r) { seen.push_back(r); });
    // Ten readings with the last stamped 100 put the first poll one interval after subscribing,
    // not at the moment of it.
    _scheduler.advance(100);
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_NEAR(seen.back().z, 1, 1e-9);
    EXPECT_EQ(seen.back().timeMs, 100);

    // 200 m/s² is 20.4 g. The number in front of \"12abc\" would be in range, so it is the
    // trailing text that must make the value bad.
    for (const char* bad : {"200", "nan", "12abc"}) {
        device("a", {{"in_accel_z_raw", bad}});
        _scheduler.advance(10);
    }
    EXPECT_EQ(seen.size(), 10u);
    device("a", {{"in_accel_z_raw", "-9.80665"}});
    _scheduler.advance(10);
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_NEAR(seen.back().z, -1, 1e-9);
}

TEST_F(IioAccelerometerTest, DefaultRateIsFiftyHertz) {
    device("a", {{"in_accel_x_raw", "0"}, {"in_accel_y_raw", "0"}, {"in_accel_z_raw", "0"}});
    EXPECT_EQ(find()->pollIntervalMs(), 20);
}

// A device that goes away is reported (not supported, a hint, a change heard), and comes back.
TEST_F(IioAccelerometerTest, AVanishedDeviceIsReportedAndComesBack) {
    const std::map<std::string, std::string> files = {
        {"in_accel_x_raw", "0"}, {"in_accel_y_raw", "0"}, {"in_accel_z_raw", "9.80665"}};
    device("a", files);
    auto source = find();
    int readings = 0, changes = 0;
    Subscription listening = source->subscribe([&](const AccelerometerReading&) { ++readings; });
    Subscription watching = source->watch([&] { ++changes; });
    // Two polls at the default 20 ms.
    _scheduler.advance(40);
    EXPECT_EQ(readings, 2);
    EXPECT_TRUE(source->hint().empty());

    std::filesystem::remove_all(root() + "/a");
    // Several polls fail in this time, yet the watcher hears one change: it is told of the
    // transition, not of each failure.
    _scheduler.advance(100);
    EXPECT_EQ(readings, 2);
    EXPECT_FALSE(source->isSupported());
    EXPECT_FALSE(source->hint().empty());
    EXPECT_EQ(changes, 1);

    device("a", files);
    // A single poll interval is enough to find the device again, and the same subscription goes on
    // receiving.
    _scheduler.advance(20);
    EXPECT_EQ(readings, 3);
    EXPECT_TRUE(source->isSupported());
    EXPECT_EQ(changes, 2);
}

TEST(IioMountMatrixTest, OnlyThreeRowsOfThreeNumbersAreAMatrix) {
    IioAccelerometer::Matrix m{};
    EXPECT_TRUE(IioAccelerometer::parseMatrix("1, 0, 0; 0, -1, 0; 0, 0, 0.5", m));
    EXPECT_EQ(m, (IioAccelerometer::Matrix{1, 0, 0, 0, -1, 0, 0, 0, 0.5}));
    // In order: nothing, two rows, four rows, a short row, a long row, a letter and an empty
    // field. The short and long rows come with three rows in total, so the numbers in each row
    // must be checked as well as the rows.
    for (const char* bad :
         {"", "1, 0, 0; 0, 1, 0", "1, 0, 0; 0, 1, 0; 0, 0, 1; 1, 1, 1", "1, 0; 0, 1, 0; 0, 0, 1",
          "1, 0, 0, 0; 0, 1, 0; 0, 0, 1", "a, 0, 0; 0, 1, 0; 0, 0, 1", "1,,0; 0, 1, 0; 0, 0, 1"})
        EXPECT_FALSE(IioAccelerometer::parseMatrix(bad, m)) << bad;
}

}  // namespace
}  // namespace platform
