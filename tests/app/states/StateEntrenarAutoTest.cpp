#include "app/states/StateEntrenarAuto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/Main.h"
#include "app/states/ScreenScript.h"
#include "framework/stage/Q3VX_Stage.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/sensors/AccelerometerRecording.h"
#include "platform/sensors/AutoAccelerometer.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/sensors/NoAccelerometer.h"
#include "platform/sensors/RecordedAccelerometer.h"

namespace {

using screentest::run;

const std::string TO_AUTO = "today 2026-03-14\n" + screentest::toMenuWithoutExtension() +
                            "tap btnEntrenar\nwait 600\ntap btnAutomatico\nwait 50\n"
                            "expect state StateEntrenarAuto\n";

std::shared_ptr<platform::Accelerometer> recording(const char* name) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    platform::AccelerometerRecording readings;
    EXPECT_TRUE(source && readings.load(std::string(source) + "/assets/recordings/" + name))
        << readings.error();
    return std::make_shared<platform::RecordedAccelerometer>(std::move(readings));
}

struct Source {
    const char* name;
    std::function<std::shared_ptr<platform::Accelerometer>()> make;
    const char* note;  // the one note shown
    // Drives the source once the screen is open, on the runner's clock.
    std::function<void(platform::Accelerometer&, platform::HeadlessBackend&)> drive;
    const char* count;   // the count shown afterwards
    const char* time;    // the elapsed time shown afterwards
    const char* stored;  // controlSeries after "guardar"
};

void PrintTo(const Source& source, std::ostream* os) {
    *os << source.name;
}

class StateEntrenarAutoSourceTest : public ::testing::TestWithParam<Source> {};

// Every source of readings drives the same screen, and the note says which one is in use. With no
// accelerometer nothing is counted, the clock never starts and "guardar" stores nothing.
TEST_P(StateEntrenarAutoSourceTest, CountsFromTheSourceAndSaysWhichItIs) {
    const Source& source = GetParam();
    ScenarioRunner runner{platform::Settings{}};
    platform::Accelerometer::setDevice(source.make());
    std::string script = TO_AUTO;
    for (const char* note : {"mcAyudaMovil", "mcAyudaTeclado", "mcAyudaSinSensor"})
        script += std::string("expect visible ") + note +
                  (note == std::string(source.note) ? " true\n" : " false\n");
    ASSERT_EQ(run(runner, script), ScenarioRunner::PASSED);
    source.drive(*platform::Accelerometer::device(), runner.backend());
    EXPECT_EQ(run(runner, std::string("expect text tfRepeticiones \"") + source.count + "\"\n" +
                              "expect text tfTiempo \"" + source.time + "\"\n" +
                              "tap BACKGROUND/btnGuardar\nwait 50\nexpect state StateMenu\n" +
                              "expect store controlSeries " + source.stored + "\n"),
              ScenarioRunner::PASSED);
}

// One press and release of Space is one repetition: three of them, the first starting the clock,
// then five seconds.
void pressSpaceThreeTimes(platform::Accelerometer& source, platform::HeadlessBackend& backend) {
    auto& tilt = dynamic_cast<platform::KeyboardTiltAccelerometer&>(source);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(tilt.handleKey(platform::KeyboardTiltAccelerometer::SPACE_KEY, true));
        backend.advance(300);
        EXPECT_TRUE(tilt.handleKey(platform::KeyboardTiltAccelerometer::SPACE_KEY, false));
        backend.advance(300);
    }
    backend.advance(5000);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StateEntrenarAutoSourceTest,
    ::testing::Values(
        Source{"KeyboardTilt", [] { return std::make_shared<platform::KeyboardTiltAccelerometer>(); },
               "mcAyudaTeclado", pressSpaceThreeTimes, "2", "00:00:06",
               R"([{"repeticiones": 2, "tiempo": 6, "fecha": "2026-03-14", "msFecha": 0}])"},
        Source{"Recording", [] { return recording("ten-repetitions.txt"); }, "mcAyudaMovil",
               [](platform::Accelerometer&, platform::HeadlessBackend& backend) { backend.advance(13000); },
               "9", "00:00:11",
               R"([{"repeticiones": 9, "tiempo": 11, "fecha": "2026-03-14", "msFecha": 0}])"},
        Source{"None", [] { return std::make_shared<platform::NoAccelerometer>(); }, "mcAyudaSinSensor",
               [](platform::Accelerometer&, platform::HeadlessBackend& backend) { backend.advance(5000); },
               "0", "00:00:00", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the screen is left, neither readings nor the clock change anything, and the source stops.
TEST(StateEntrenarAutoTest, LeavingStopsTheClockAndTheReadings) {
    ScenarioRunner runner{platform::Settings{}};
    ASSERT_EQ(run(runner, TO_AUTO + "accel 0.5 -0.5 0.5 -0.5\nwait 2000\nkey BACK\nwait 50\n"
                                    "expect state StateMenu\n"),
              ScenarioRunner::PASSED);
    EXPECT_FALSE(platform::Accelerometer::device()->hasListeners());
    EXPECT_EQ(run(runner, "accel 0.5 -0.5 0.5 -0.5\nwait 3000\nexpect store controlSeries null\n"),
              ScenarioRunner::PASSED);
}

// A count of five digits is shown whole, in a smaller size, on the level of the artwork's line.
TEST(StateEntrenarAutoTest, ALongCountIsShownWhole) {
    ScenarioRunner runner{platform::Settings{}};
    std::string readings;
    for (int i = 0; i < 10001; ++i)
        readings += " 0.2 -0.1";
    ASSERT_EQ(run(runner, TO_AUTO + "accel 0.2 -0.1\nexpect text tfRepeticiones \"0\"\n"),
              ScenarioRunner::PASSED);
    auto artwork = std::dynamic_pointer_cast<platform::DisplayContainer>(
        Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::BACKGROUND)->getChildAt(0));
    ASSERT_TRUE(artwork);
    auto field = artwork->getChildAs<platform::TextField>("tfRepeticiones");
    ASSERT_TRUE(field);
    const double levelCentre = field->y() + field->textHeight() / 2;
    ASSERT_EQ(run(runner, "accel" + readings + "\nexpect text tfRepeticiones \"10001\"\n"),
              ScenarioRunner::PASSED);
    EXPECT_LE(field->textWidth(), field->width() - 2 * platform::TextField::GUTTER);
    EXPECT_NEAR(field->y() + field->textHeight() / 2, levelCentre, 0.5);
}

// A controller with its own name and hint, plugged in or not as the test says.
class FakeController : public platform::InjectedAccelerometer {
public:
    FakeController() { setSupported(false); }
    std::string label() const override { return isSupported() ? "MANDO: DualSense" : "SIN MANDO"; }
    std::string hint() const override { return isSupported() ? "" : "Conecta un mando."; }
    bool isHardware() const override { return true; }
    void plug(bool in) {
        setSupported(in);
        changed();
    }
};

// The title and the text of a note of the screen's artwork.
std::pair<std::string, std::string> noteTexts(const char* note) {
    auto artwork = std::dynamic_pointer_cast<platform::DisplayContainer>(
        Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::BACKGROUND)->getChildAt(0));
    auto clip = artwork ? artwork->getChildAs<platform::DisplayContainer>(note) : nullptr;
    if (!clip)
        return {};
    std::vector<std::string> texts;
    for (int i = 0; i < clip->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<platform::TextField>(clip->getChildAt(i)))
            texts.push_back(field->text());
    return texts.size() == 2 ? std::make_pair(texts[0], texts[1]) : std::pair<std::string, std::string>{};
}

// The screen names what it listens to and says what to do while nothing is there; a controller
// plugged in while it is open is named at once, counted smoothed (with `auto` counting), and the
// count so far is kept; pulled out, the keyboard tilt takes over with its own note.
TEST(StateEntrenarAutoTest, TheNoteFollowsTheSourceInUse) {
    ScenarioRunner runner{platform::Settings{}};
    auto controller = std::make_shared<FakeController>();
    auto keyboard = std::make_shared<platform::KeyboardTiltAccelerometer>();
    std::vector<platform::AutoAccelerometer::Candidate> candidates(1);
    candidates[0].make = [controller] { return controller; };
    platform::Accelerometer::setDevice(
        std::make_shared<platform::AutoAccelerometer>(std::move(candidates), keyboard));
    ASSERT_EQ(run(runner, TO_AUTO + "expect visible mcAyudaTeclado true\n"), ScenarioRunner::PASSED);
    EXPECT_EQ(noteTexts("mcAyudaTeclado").first, "SIN MÓVIL: PULSA ESPACIO");
    auto& screen = dynamic_cast<StateEntrenarAuto&>(*runner.main()->gameLoop()->currentState());
    EXPECT_EQ(screen.detector().counting(), AppOptions::Counting::RULE);

    controller->plug(true);
    ASSERT_EQ(
        run(runner, "wait 1000\nexpect visible mcAyudaMovil true\nexpect visible mcAyudaTeclado false\n"),
        ScenarioRunner::PASSED);
    EXPECT_EQ(noteTexts("mcAyudaMovil").first, "MANDO: DualSense");
    EXPECT_EQ(screen.detector().counting(), AppOptions::Counting::SMOOTHED);
    // It lies still a moment (the smoothed counting waits for that), then three repetitions.
    std::vector<double> readings(40, 0.0);
    for (int repetition = 0; repetition < 3; ++repetition)
        for (double z : {0.0, 0.0, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, -0.2, -0.2, -0.2, -0.2, -0.2, -0.2})
            readings.push_back(z);
    for (double z : readings) {
        controller->pushZ(z);
        runner.backend().advance(20);
    }
    EXPECT_EQ(screen.repeticiones(), 2);  // the first only started the clock

    controller->plug(false);
    ASSERT_EQ(
        run(runner, "wait 1000\nexpect visible mcAyudaTeclado true\nexpect text tfRepeticiones \"2\"\n"),
        ScenarioRunner::PASSED);
    EXPECT_EQ(screen.detector().counting(), AppOptions::Counting::RULE);
}

// A source that is not there shows the no-sensor note with the source's own words.
TEST(StateEntrenarAutoTest, AnAbsentSourceSaysWhatToDo) {
    ScenarioRunner runner{platform::Settings{}};
    platform::Accelerometer::setDevice(std::make_shared<FakeController>());
    ASSERT_EQ(run(runner, TO_AUTO + "expect visible mcAyudaSinSensor true\n"), ScenarioRunner::PASSED);
    EXPECT_EQ(noteTexts("mcAyudaSinSensor"),
              std::make_pair(std::string("SIN MANDO"), std::string("Conecta un mando.")));
}

}  // namespace
