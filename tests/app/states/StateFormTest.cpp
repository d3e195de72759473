#include "app/states/StateForm.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/states/ScreenScript.h"
#include "app/utils/FieldCheck.h"
#include "support/LoopbackServer.h"

namespace {

using screentest::run;
using screentest::throughDialog;

struct Entry {
    const char* name;
    const char* peso;
    const char* email;
    int stored;  // the weight filed, or -1 when the save must be refused
    // What the text dialog says when it refuses the weight or the e-mail ("" when it takes it).
    const char* pesoRefusal = "";
    const char* emailRefusal = "";
};

// Types `text` through the field's dialog; a refused text leaves the field as it was, the reason in
// the dialog, which Escape then closes.
std::string enter(const char* field, const char* text, const char* refusal) {
    if (!*text)
        return "";
    std::string lines = throughDialog(field, text);
    if (*refusal)
        lines += std::string("expect text INTERFACE/tfAyuda \"") + refusal + "\"\nkey ESCAPE\n";
    return lines;
}

// GoogleTest finds this overload by argument-dependent lookup, so a failing case prints its name
// instead of the raw bytes of the struct.
void PrintTo(const Entry& entry, std::ostream* os) {
    *os << entry.name;
}

class StateFormEntryTest : public ::testing::TestWithParam<Entry> {};

// A valid save files the whole weight in the record and in the first weigh-in and opens the menu;
// anything else leaves the form with nothing stored. The dialogs refuse a weight that does not read
// and an e-mail without "@" and ".", and say why.
TEST_P(StateFormEntryTest, SavesOnlyAnEmailWithAtAndPointAndAWeightThatReads) {
    const Entry& entry = GetParam();
    std::string script = "today 2026-03-14\n" + screentest::toForm();
    script += enter("tfPeso", entry.peso, entry.pesoRefusal);
    script += enter("tfEmail", entry.email, entry.emailRefusal);
    script += std::string("expect text tfPeso \"") + (*entry.pesoRefusal ? "" : entry.peso) + "\"\n";
    script += "tap BACKGROUND/btnGuardar\nwait 50\n";
    if (entry.stored < 0) {
        script += "expect state StateForm\nexpect store basicData null\nexpect store controlPeso null\n";
    } else {
        const std::string peso = std::to_string(entry.stored);
        script += "expect state StateMenu\n";
        script += "expect store basicData {\"peso\": " + peso + ", \"email\": \"" + entry.email +
                  "\", \"fecha\": \"2026-03-14\"}\n";
        script += "expect store controlPeso [{\"peso\": " + peso +
                  ", \"fecha\": \"2026-03-14\", \"msFecha\": 0}]\n";
    }
    platform::Settings settings;
    // Nothing listens there: the refused saves send nothing, the accepted ones are not held up.
    settings.server = tornevik::test::LoopbackServer::closedUrl();
    ScenarioRunner runner{settings};
    EXPECT_EQ(run(runner, script), ScenarioRunner::PASSED);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StateFormEntryTest,
    ::testing::Values(Entry{"Whole", "72", "ana@example.com", 72},
                      Entry{"PointFraction", "9.5", "ana@example.com", 9},
                      Entry{"CommaFraction", "9,5", "ana@example.com", 9},
                      Entry{"ThreeDigits", "999", "a@b.c", 999}, Entry{"AtAndPointAnywhere", "80", ".@", 80},
                      Entry{"EmailWithoutAt", "72", "ana.example.com", -1, "", FieldCheck::NO_EMAIL},
                      Entry{"EmailWithoutPoint", "72", "ana@example", -1, "", FieldCheck::NO_EMAIL},
                      Entry{"NoEmail", "72", "", -1}, Entry{"NoWeight", "", "ana@example.com", -1},
                      Entry{"LoneComma", ",", "ana@example.com", -1, FieldCheck::NO_WEIGHT},
                      Entry{"LonePoint", ".", "ana@example.com", -1, FieldCheck::NO_WEIGHT},
                      Entry{"TwoCommas", "7,,", "ana@example.com", -1, FieldCheck::NO_WEIGHT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateFormTest, TheWeightDialogTakesThreeCharactersAndTheEmailDialogRefusesBlanksAndPlus) {
    ScenarioRunner runner{platform::Settings{}};
    EXPECT_EQ(
        run(runner, screentest::toForm() + throughDialog("tfPeso", "1234") + "expect text tfPeso \"123\"\n" +
                        throughDialog("tfEmail", "a +b@c.d") + "expect text tfEmail \"ab@c.d\"\n"),
        ScenarioRunner::PASSED);
}

// The registration request on a real server: the typed texts, URL-encoded, and the signed-in name
// in `height` only after a Facebook login.
class StateFormRequestTest : public ::testing::Test {
protected:
    // The login script must end on the form, since the typing starts there at once. The checks
    // inside are EXPECT because GoogleTest's ASSERT macros need a function returning void; callers
    // therefore assert the size before they index the result.
    std::vector<tornevik::test::LoopbackServer::Request> registerWith(const std::string& login) {
        _server.serveBody(StateForm::REQUEST_PATH, "ok");
        platform::Settings settings;
        settings.server = _server.url();
        ScenarioRunner runner{settings};
        EXPECT_EQ(
            run(runner, login + throughDialog("tfPeso", "9,5") + throughDialog("tfEmail", "a_b-c@x.es") +
                            "tap BACKGROUND/btnGuardar\nwait 50\nexpect state StateMenu\nsettle\n"),
            ScenarioRunner::PASSED);
        // The menu can open before the request has arrived, so the list is read after a wait of up
        // to five seconds.
        EXPECT_TRUE(_server.waitForRequests(1, std::chrono::seconds(5)));
        return _server.requestsFor(StateForm::REQUEST_PATH);
    }

    // As a fixture member the server outlives the runner local to registerWith, and each test
    // starts with an empty request list.
    tornevik::test::LoopbackServer _server;
};

TEST_F(StateFormRequestTest, AfterChoosingEmailItCarriesMailAndWeightAsTyped) {
    auto requests = registerWith(screentest::toForm());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].variable("mail"), "a_b-c@x.es");
    EXPECT_EQ(requests[0].variable("weight"), "9,5");
    EXPECT_FALSE(requests[0].has("height"));
    EXPECT_EQ(requests[0].query.size(), 2u);
}

TEST_F(StateFormRequestTest, AfterAFacebookLoginItAlsoCarriesTheNameInHeight) {
    auto requests = registerWith(
        "social login ok\nsocial profile {\"friends\": [{\"name\": \"Ana & Luis=Pérez?\", \"id\": \"9\"}]}\n"
        "boot\ntap btnFacebook\nwait 600\nexpect state StateForm\n");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].variable("mail"), "a_b-c@x.es");
    EXPECT_EQ(requests[0].variable("weight"), "9,5");
    EXPECT_EQ(requests[0].variable("height"), "Ana & Luis=Pérez?");
    EXPECT_EQ(requests[0].query.size(), 3u);
}

// A server that takes its time holds nothing up: the menu is there at once and keeps working.
TEST(StateFormSlowServerTest, TheMenuOpensWhileTheRequestIsStillPending) {
    tornevik::test::LoopbackServer server;
    server.serveBody(StateForm::REQUEST_PATH, "ok");
    // The script waits 2.2 s in total after the save (50 + 2100 + 50 ms), far less than this
    // delay.
    server.setDelay(StateForm::REQUEST_PATH, std::chrono::seconds(30));
    platform::Settings settings;
    settings.server = server.url();
    ScenarioRunner runner{settings};
    EXPECT_EQ(
        run(runner, screentest::toForm() + throughDialog("tfPeso", "72") + throughDialog("tfEmail", "a@b.c") +
                        "tap BACKGROUND/btnGuardar\nwait 50\nexpect state StateMenu\nwait 2100\n"
                        "tap btnLogros\nwait 50\nexpect visible mcPesoIdeal true\n"),
        ScenarioRunner::PASSED);
    // The five-second limit is shorter than the delay, so this holds only because a request counts
    // on arrival and not once it is answered.
    EXPECT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.requestsFor(StateForm::REQUEST_PATH).size(), 1u);
}

}  // namespace
