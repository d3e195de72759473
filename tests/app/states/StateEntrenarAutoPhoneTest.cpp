#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/states/ScreenScript.h"
#include "app/states/StateEntrenarAuto.h"
#include "app/utils/FieldCheck.h"
#include "platform/sensors/AccelerometerRecording.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/sensors/PhyphoxAccelerometer.h"
#include "support/FakePhyphox.h"
#include "support/LoopbackServer.h"
#include "support/TempConfigDir.h"

namespace {

using screentest::run;
using screentest::throughDialog;

const std::string TO_AUTO = "today 2026-03-14\n" + screentest::toMenuWithoutExtension() +
                            "tap btnEntrenar\nwait 600\ntap btnAutomatico\nwait 50\n"
                            "expect state StateEntrenarAuto\n";

std::vector<platform::AccelerometerReading> trace(const char* name) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    platform::AccelerometerRecording readings;
    EXPECT_TRUE(source && readings.load(std::string(source) + "/assets/recordings/" + name))
        << readings.error();
    return readings.readings();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The button asks for the address (the scheme may be left out), the phone is listened to at once
// and counted in real time, and the address is kept in the user's settings file.
TEST(StateEntrenarAutoPhoneTest, TheButtonConnectsAPhoneAndKeepsItsAddress) {
    TempConfigDir config("auto-phone");
    tornevik::test::FakePhyphox phone(trace("three-quick-repetitions.txt"), 2.0);
    ScenarioRunner runner{platform::Settings{}};
    const std::string address = phone.url().substr(std::string("http://").size());
    ASSERT_EQ(run(runner, TO_AUTO + "wait 600\n" + throughDialog("btnConectarMovil", address)),
              ScenarioRunner::PASSED);
    phone.play();
    // Three repetitions: the first starts the clock and is not counted.
    ASSERT_EQ(run(runner,
                  "wait real 2500\nexpect text tfRepeticiones \"2\"\nexpect visible mcAyudaMovil true\n"
                  "expect visible mcAyudaPhyphox false\n"),
              ScenarioRunner::PASSED);
    const auto kept =
        nlohmann::json::parse(readFile((config.path() / "tornevik" / "settings.json").string()));
    EXPECT_EQ(kept.value("phone", ""), phone.url());
}

// The dialog refuses a bad address and says why; the source stays and nothing is kept.
TEST(StateEntrenarAutoPhoneTest, ARefusedAddressIsNamedInTheDialogAndTheSourceStays) {
    TempConfigDir config("auto-phone");
    ScenarioRunner runner{platform::Settings{}};
    auto before = platform::Accelerometer::device();
    ASSERT_EQ(run(runner, TO_AUTO + "wait 600\n" + throughDialog("btnConectarMovil", "10.0.0.2:99999") +
                              "expect visible INTERFACE/A_InputDialog true\n"
                              "expect text INTERFACE/tfAyuda \"" +
                              FieldCheck::BAD_ADDRESS + "\"\nkey ESCAPE\nexpect visible mcAyudaMovil true\n"),
              ScenarioRunner::PASSED);
    EXPECT_EQ(platform::Accelerometer::device(), before);
    EXPECT_FALSE(std::filesystem::exists(config.path() / "tornevik" / "settings.json"));
}

// A phone named on the command line that cannot be reached: the screen names it and says what to
// do, and stays usable.
TEST(StateEntrenarAutoPhoneTest, AnUnreachablePhoneIsNamedOnTheScreen) {
    platform::Settings settings;
    settings.sensor = "phyphox";
    settings.sensorArgument = tornevik::test::LoopbackServer::closedUrl();
    settings.sensorOnCommandLine = true;
    ScenarioRunner runner{settings};
    ASSERT_EQ(run(runner, TO_AUTO + "wait real 1500\nexpect visible mcAyudaPhyphox true\n"
                                    "expect text tfTituloMovil \"MÓVIL 127.0.0.1\"\n"),
              ScenarioRunner::PASSED);
    auto source =
        std::dynamic_pointer_cast<platform::PhyphoxAccelerometer>(platform::Accelerometer::device());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->state(), platform::PhyphoxAccelerometer::State::UNREACHABLE);
    EXPECT_EQ(run(runner, "screenshot phone-unreachable.png\n"), ScenarioRunner::PASSED);
}

}  // namespace
