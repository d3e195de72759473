/*
 * Drives the menu screen with text scripts of taps, typing and expectations, and checks which
 * screen opens and what the store holds. Each row of the goal table becomes one script: reach the
 * menu, open the goal panel, enter both weights, save, then expect either the stored values or
 * three nulls. The script is assembled in full before the runner executes it, so the test sees
 * just one result for the whole run. A separate test stores a goal before boot.
 */
#include "app/states/StateMenu.h"

#include <gtest/gtest.h>

#include "app/states/ScreenScript.h"

namespace {

using screentest::run;
using screentest::throughDialog;

struct Goal {
    const char* name;
    const char* actual;
    const char* ideal;
    const char* storedActual;  // JSON of the stored values, "" when the save must do nothing
    const char* storedIdeal;
    // "s" when the goal is above the current weight, otherwise "b": 70 to 80 gives "s", while 70
    // to 70 gives "b".
    const char* direction;
};

void PrintTo(const Goal& goal, std::ostream* os) {
    *os << goal.name;
}

class StateMenuGoalTest : public ::testing::TestWithParam<Goal> {};

// The first "logros" shows the goal panel (a second tap keeps it); its save stores both weights
// and the direction, after which "logros" no longer asks. A field that does not read as a number
// stores nothing and keeps the panel.
TEST_P(StateMenuGoalTest, StoresTheWeightsAndTheDirectionOfTheGoal) {
    const Goal& goal = GetParam();
    std::string script =
        screentest::toMenuWithoutExtension() +
        "expect visible mcPesoIdeal false\ntap btnLogros\nwait 50\nexpect visible mcPesoIdeal true\n"
        "tap btnLogros\nwait 50\nexpect visible mcPesoIdeal true\n" +
        throughDialog("tfPesoActual", goal.actual) + throughDialog("tfPesoIdeal", goal.ideal) +
        "tap mcPesoIdeal/btnGuardar\nwait 50\n";
    // An empty storedActual alone picks the refusal branch. Saving is all or nothing: with "," and
    // "70" the readable 70 must not be stored either.
    if (!*goal.storedActual) {
        script +=
            "expect state StateMenu\nexpect visible mcPesoIdeal true\nexpect store pesoIdeal null\n"
            "expect store pesoActual null\nexpect store subirOBajar null\n";
    } else {
        script += "expect state StateListadoLogros\n";
        // The weights go in unquoted to match JSON numbers, so a typed "72,5" is expected as 72.5;
        // the direction below is quoted as a string.
        script += std::string("expect store pesoActual ") + goal.storedActual + "\n";
        script += std::string("expect store pesoIdeal ") + goal.storedIdeal + "\n";
        script += std::string("expect store subirOBajar \"") + goal.direction + "\"\n";
        script +=
            "key BACK\nwait 2500\nexpect state StateMenu\ntap btnLogros\nwait 50\n"
            "expect state StateListadoLogros\n";
    }
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner, script), ScenarioRunner::PASSED);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, StateMenuGoalTest,
    ::testing::Values(Goal{"Lose", "80", "70", "80", "70", "b"}, Goal{"Gain", "70", "80", "70", "80", "s"},
                      Goal{"Equal", "70", "70", "70", "70", "b"},
                      Goal{"PointFraction", "72.5", "70", "72.5", "70", "b"},
                      Goal{"CommaFraction", "72,5", "72,6", "72.5", "72.6", "s"},
                      Goal{"NegativeGoal", "80", "-70", "80", "-70", "b"},
                      Goal{"LoneHyphen", "80", "-", "", "", ""}, Goal{"LoneComma", ",", "70", "", "", ""},
                      Goal{"TwoCommas", "80", "7,,5", "", "", ""}, Goal{"EmptyGoal", "80", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only pesoIdeal is seeded, so it alone must be enough to skip the panel.
TEST(StateMenuTest, ShowsTheSideMenuWithItsBannersAndSkipsThePanelOnceAGoalIsStored) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner,
                  "store pesoIdeal 70\nsocial unavailable\nboot\nwait 2600\nexpect state StateMenu\n"
                  "expect visible FOREGROUND/btnLogo true\nexpect visible FOREGROUND/banner1 true\n"
                  "tap btnLogros\nwait 50\nexpect state StateListadoLogros\n"),
              ScenarioRunner::PASSED);
}

}  // namespace
