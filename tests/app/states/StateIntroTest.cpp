/*
 * Boots the app under scripted conditions and checks how the intro screen behaves and where it
 * leads. Without the social extension a timer picks the next screen from the stored record and
 * last weigh-in; with it, the screen waits for the email or Facebook button. Other cases cover the
 * title's animation, the count of starts with its achievement, and failed logins followed by a
 * retry. Each test has its own runner, and successive scripts given to one runner continue the
 * same session.
 */
#include "app/states/StateIntro.h"

#include <gtest/gtest.h>

#include "app/scenario/PathFinder.h"
#include "app/states/ScreenScript.h"
#include "platform/backend/HeadlessBackend.h"

namespace {

using screentest::run;

// One row of the routing table: what is stored before the boot and the state expected afterwards.
// The record's own date is the same in all rows that have one, so it cannot account for a
// difference between them.
struct Route {
    const char* name;
    bool record;
    const char* lastWeighIn;  // "" for none
    const char* next;
};

void PrintTo(const Route& route, std::ostream* os) {
    *os << route.name;
}

class StateIntroRouteTest : public ::testing::TestWithParam<Route> {};

// Without the extension the intro leaves 2 s after its creation, by the registration record and
// the thirty-day rule (today is 2026-03-14; 30 days before is 2026-02-12).
TEST_P(StateIntroRouteTest, LeavesTwoSecondsAfterCreationByRecordAndWeighIn) {
    const Route& route = GetParam();
    // Making the extension unavailable is what hides both login buttons and lets the timer choose
    // the route.
    std::string script = "today 2026-03-14\nsocial unavailable\n";
    if (route.record)
        script += screentest::basicData("2025-12-01");
    if (*route.lastWeighIn)
        script += screentest::lastWeighIn(route.lastWeighIn);
    // The two waits bracket the moment of leaving: still on the intro at 1980 ms, gone at 2000 ms.
    script +=
        "boot\nexpect visible btnFacebook false\nexpect visible btnEmail false\n"
        "wait 1980\nexpect state StateIntro\nwait 20\n";
    script += std::string("expect state ") + route.next + "\n";
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner, script), ScenarioRunner::PASSED);
}

// The limit is inclusive. From 2026-02-12 to 2026-03-14 is 16 days to the end of February plus 14,
// exactly 30, and the weigh-in is due; a day later it is 29 and the menu opens. A record without a
// weigh-in counts as due, while without a record the weigh-in is not considered.
INSTANTIATE_TEST_SUITE_P(
    Rows, StateIntroRouteTest,
    ::testing::Values(Route{"RecordAndWeighInDue", true, "2026-02-11", "StatePesoMensual"},
                      Route{"RecordWeighInThirtyDaysOld", true, "2026-02-12", "StatePesoMensual"},
                      Route{"RecordWeighInTwentyNineDaysOld", true, "2026-02-13", "StateMenu"},
                      Route{"RecordWeighInToday", true, "2026-03-14", "StateMenu"},
                      Route{"RecordWithoutAnyWeighIn", true, "", "StatePesoMensual"},
                      Route{"NoRecordThoughAWeighInWouldBeDue", false, "2026-01-01", "StateMenu"},
                      Route{"NoRecordNoWeighIn", false, "", "StateMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored data would send the timer to StatePesoMensual after 2 s, so still being on the intro
// after 3 s shows that the timer does not apply here. The existing record does not keep the email
// button from opening the form either.
TEST(StateIntroTest, WithTheExtensionItWaitsForAChoiceAndEmailAlwaysOpensTheForm) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner, "today 2026-03-14\n" + screentest::basicData("2026-03-01") +
                              screentest::lastWeighIn("2026-01-01") +
                              "boot\nexpect visible btnTwitter false\nexpect text tfError \"\"\n"
                              "wait 3000\nexpect state StateIntro\n"
                              "tap btnEmail\nwait 50\nexpect state StateForm\n"
                              "expect store loginMethod \"email\"\n"),
              ScenarioRunner::PASSED);
}

TEST(StateIntroTest, TheTitleGrowsInOverOneSecond) {
    ScenarioRunner runner{platform::Settings{}};
    ASSERT_EQ(run(runner, "boot\n"), ScenarioRunner::PASSED);
    // The clip is looked up once and kept, because the later scripts go on animating the same
    // object.
    auto title = PathFinder(&runner.backend().root()).find("BACKGROUND/titulo_app");
    ASSERT_TRUE(title);
    EXPECT_LT(title->scaleX(), 0.1);
    EXPECT_LT(title->alpha(), 0.1);
    ASSERT_EQ(run(runner, "wait 400\n"), ScenarioRunner::PASSED);
    // The bounds are loose on purpose of the check: they require the title to be partly grown at
    // 400 ms without fixing the easing curve.
    EXPECT_GT(title->scaleY(), 0.3);
    EXPECT_LT(title->scaleY(), 1);
    // This brings the total to 1100 ms, past the end of the animation, where scale and alpha must
    // rest at 1 and not merely near it.
    ASSERT_EQ(run(runner, "wait 700\n"), ScenarioRunner::PASSED);
    EXPECT_DOUBLE_EQ(title->scaleX(), 1);
    EXPECT_DOUBLE_EQ(title->scaleY(), 1);
    EXPECT_DOUBLE_EQ(title->alpha(), 1);
}

// The counter is raised during the boot itself, 49 to 50, and the unlocked achievement is the
// fourth of the ten flags. The announcement's title is read 400 ms later.
TEST(StateIntroTest, EveryStartCountsADayAndTheFiftiethAnnouncesItsAchievement) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner,
                  "store registroDias 49\nboot\nexpect store registroDias 50\nwait 400\n"
                  "expect text INTERFACE/tfTitulo \"50 DIAS DE USO\"\n"
                  "expect store logros [false, false, false, true, false, false, false, false, false, "
                  "false]\n"),
              ScenarioRunner::PASSED);
}

// One start below the threshold the list is still written, with ten false flags, so the check
// compares a real list and not null.
TEST(StateIntroTest, TheFortyNinthStartUnlocksNothing) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(run(runner,
                  "store registroDias 48\nboot\nexpect store registroDias 49\nwait 400\n"
                  "expect store logros [false, false, false, false, false, false, false, false, false, "
                  "false]\n"),
              ScenarioRunner::PASSED);
}

// The script sets the failing outcome before the boot, and the text is what tfError must show
// after the tap.
struct LoginFailure {
    const char* name;
    const char* script;
    const char* text;
};

void PrintTo(const LoginFailure& failure, std::ostream* os) {
    *os << failure.name;
}

class StateIntroLoginFailureTest : public ::testing::TestWithParam<LoginFailure> {};

// A failed sign-in shows its text, stores nothing, and a second tap on "fb" tries again.
TEST_P(StateIntroLoginFailureTest, ShowsItsTextAndLetsTheUserRetry) {
    const LoginFailure& failure = GetParam();
    ScenarioRunner runner{platform::Settings{}};
    // Both attempts run in one session, so the failure must leave the button usable. The login
    // method has to stay null even when the login worked and just the profile failed.
    EXPECT_EQ(run(runner,
                  std::string(failure.script) + "boot\ntap btnFacebook\nwait 50\n" +
                      "expect state StateIntro\nexpect text tfError \"" + failure.text + "\"\n" +
                      "expect store loginMethod null\n" +
                      "social login ok\nsocial profile {\"friends\": [{\"name\": \"Ana\", \"id\": \"7\"}]}\n"
                      "tap btnFacebook\nwait 50\nexpect state StateForm\n"
                      "expect store loginMethod \"facebook\"\n"),
              ScenarioRunner::PASSED);
}

// The two profile cases set no login outcome, yet they end in the request text, so the login
// succeeds by default. An empty friends list is treated like a failed request: it offers no entry
// to take a name from.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StateIntroLoginFailureTest,
    ::testing::Values(LoginFailure{"Canceled", "social login cancel\n", StateIntro::TEXT_LOGIN_CANCELED},
                      LoginFailure{"Failed", "social login fail\n", StateIntro::TEXT_LOGIN_FAILED},
                      LoginFailure{"ProfileFailed", "social profile fail\n", StateIntro::TEXT_REQUEST_FAILED},
                      LoginFailure{"ProfileWithoutFriends", "social profile {\"friends\": []}\n",
                                   StateIntro::TEXT_REQUEST_FAILED}),
    [](const auto& info) { return std::string(info.param.name); });

// The weigh-in of 2026-01-01 is more than thirty days old, yet the menu opens, so this route does
// not apply the monthly rule. The id is a JSON number here and a string in the retry script; both
// forms are accepted.
TEST(StateIntroTest, AFacebookLoginWithARecordGoesToTheMenuWithTheNameInTheSideMenu) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(
        run(runner,
            "today 2026-03-14\n" + screentest::basicData("2026-01-01") +
                screentest::lastWeighIn("2026-01-01") +
                "social login ok\nsocial profile {\"friends\": [{\"name\": \"Ana Pérez\", \"id\": 42}]}\n"
                "boot\ntap btnFacebook\nwait 50\nexpect state StateMenu\n"
                "expect store loginMethod \"facebook\"\n"
                "expect text FOREGROUND/tfName \"Ana Pérez\"\n"
                "expect log \"Ana Pérez : 42\"\n"),
        ScenarioRunner::PASSED);
}

}  // namespace
