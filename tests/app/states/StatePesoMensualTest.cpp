#include "app/states/StatePesoMensual.h"

#include <gtest/gtest.h>

#include "app/states/ScreenScript.h"

namespace {

using screentest::run;

struct Weighing {
    const char* name;
    const char* typed;
    const char* storedActual;  // JSON, "" when the save must do nothing
    int filed;
};

void PrintTo(const Weighing& weighing, std::ostream* os) {
    *os << weighing.name;
}

class StatePesoMensualTest : public ::testing::TestWithParam<Weighing> {};

// Reached from the intro without the extension, a month after the last weigh-in. The weight is
// typed straight into the field; a valid one becomes the current weight and a weigh-in of today
// (whole kilograms), the achievements are checked (the goal of 73 is reached) and the menu opens.
TEST_P(StatePesoMensualTest, StoresAReadableWeightAndOpensTheMenu) {
    const Weighing& weighing = GetParam();
    std::string script = "today 2026-03-14\nsocial unavailable\n" + screentest::basicData("2026-01-01") +
                         screentest::lastWeighIn("2026-02-01") +
                         "store pesoIdeal 73\nstore subirOBajar \"b\"\n"
                         "boot\nwait 2600\nexpect state StatePesoMensual\n"
                         "tap tfPeso\n";
    if (*weighing.typed)
        script += std::string("type \"") + weighing.typed + "\"\n";
    script += "tap btnGuardar\nwait 50\n";
    const std::string old = "{\"peso\": 72, \"fecha\": \"2026-02-01\", \"msFecha\": 0}";
    if (!*weighing.storedActual) {
        script += "expect state StatePesoMensual\nexpect store pesoActual null\n";
        script += "expect store controlPeso [" + old + "]\n";
    } else {
        script += "expect state StateMenu\n";
        script += std::string("expect store pesoActual ") + weighing.storedActual + "\n";
        script += "expect store controlPeso [" + old + ", {\"peso\": " + std::to_string(weighing.filed) +
                  ", \"fecha\": \"2026-03-14\", \"msFecha\": 0}]\n";
        script +=
            "expect store logros [false, false, false, false, false, false, false, false, false, true]\n";
    }
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner, script), ScenarioRunner::PASSED);
}

INSTANTIATE_TEST_SUITE_P(Weights, StatePesoMensualTest,
                         ::testing::Values(Weighing{"Whole", "72", "72", 72},
                                           Weighing{"PointFraction", "72.5", "72.5", 72},
                                           Weighing{"CommaFraction", "72,8", "72.8", 72},
                                           Weighing{"Empty", "", "", 0}, Weighing{"LoneComma", ",", "", 0},
                                           Weighing{"LonePoint", ".", "", 0},
                                           Weighing{"TwoCommas", "7,,5", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
