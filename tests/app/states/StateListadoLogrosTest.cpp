#include "app/states/StateListadoLogros.h"

#include <gtest/gtest.h>

#include "app/states/ScreenScript.h"
#include "app/utils/storage/LocalStorage.h"

namespace {

using screentest::run;

constexpr const char* TO_LIST =
    "store pesoIdeal 70\nsocial unavailable\nboot\nwait 2000\nexpect state StateMenu\nwait 2000\n"
    "tap btnLogros\nwait 2500\nexpect state StateListadoLogros\n";

// The looks are decided on each visit: what was locked on the first one shows unlocked on the
// next once its rule holds, and the strip starts again at its left end.
TEST(StateListadoLogrosTest, EveryVisitBuildsTheListAnewFromTheRulesOfThatMoment) {
    ScenarioRunner runner{platform::Settings{}};
    ASSERT_EQ(run(runner, std::string(TO_LIST) +
                              "expect visible mcLogro1/mcInactive true\n"
                              "drag mcMask -300 0 300\nwait 1000\nexpect x A_ScrollLogros -372.16\n"
                              "key BACK\nwait 2500\nexpect state StateMenu\n"),
              ScenarioRunner::PASSED);
    LocalStorage::getInstance().setSerie(1000, 300, "2026-03-14");
    EXPECT_EQ(run(runner,
                  "tap btnLogros\nwait 2500\nexpect state StateListadoLogros\nexpect x A_ScrollLogros 0\n"
                  "expect visible mcLogro1/mcActive true\nexpect visible mcLogro2/mcInactive true\n"),
              ScenarioRunner::PASSED);
}

// Once the screen is left, neither the strip's nor the display root's handlers are called any
// more (a press, moves and a release anywhere on the next screen reach no part of the old one).
TEST(StateListadoLogrosTest, LeavingTheScreenTakesItsPointerHandlersAway) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(
        run(runner,
            std::string(TO_LIST) +
                "key BACK\nwait 2500\nexpect state StateMenu\n"
                "drag btnPlanes -300 0 300\ntap btnEntrenar\nwait 50\nexpect state StateMenuEntrenar\n"),
        ScenarioRunner::PASSED);
}

}  // namespace
