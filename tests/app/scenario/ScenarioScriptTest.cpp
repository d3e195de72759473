/*
 * Runs sample lines through ScenarioScript::parseLine, which either fills a ScenarioLine and
 * returns true, or returns false and leaves a reason in the error string. Tables of accepted and
 * refused lines pin down the grammar and its limits, and further tests fix the wording of errors
 * and the depth of JSON. Whole scripts then go through parse() and load(), which add line numbers,
 * skip comments and report the first bad line. The last test compares lineNames() with the README
 * in both directions, so a new kind of line needs a row there as well as in these tables.
 */
#include "app/scenario/ScenarioScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Arguments a row leaves out are expected to come back empty, so a value that lands in the wrong
// field fails as surely as a wrong value. Dates, JSON and flags have no column here; the next test
// reads those.
TEST(ScenarioScriptTest, GoodLines) {
    struct Case {
        // A constructor, so that rows may leave out the trailing fields.
        Case(const char* line, const char* name, std::string path = "", std::string text = "",
             std::string key = "", std::vector<double> numbers = {})
            : line(line),
              name(name),
              path(std::move(path)),
              text(std::move(text)),
              key(std::move(key)),
              numbers(std::move(numbers)) {}
        const char* line;
        const char* name;  // the row the line is read by
        std::string path, text, key;
        // Compared exactly, without a tolerance: the parser has to yield the same double as the
        // C++ literal, also for values such as 0.2 that have no exact binary form.
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"today 2026-03-14", "today"},
        {"today 2028-02-29", "today"},
        {"social unavailable", "social unavailable"},
        {"store pesos [{\"fecha\": \"2026-03-01\", \"peso\": 80}]", "store", "", "", "pesos"},
        {"boot", "boot"},
        {"wait 2000", "wait", "", "", "", {2000}},
        {"wait 0", "wait", "", "", "", {0}},
        {"wait 3600000", "wait", "", "", "", {3600000}},
        {"wait real 2500", "wait real", "", "", "", {2500}},
        {"wait real 0", "wait real", "", "", "", {0}},
        {"wait real 60000", "wait real", "", "", "", {60000}},
        {"settle", "settle"},
        {"tap btnEmail", "tap", "btnEmail"},
        {"  tap\tFOREGROUND/A_SubMenu/btnOpen  ", "tap", "FOREGROUND/A_SubMenu/btnOpen"},
        {"press mcBotones/btnLogros", "press", "mcBotones/btnLogros"},
        {"tap mcFuera 270 -12.5", "tap", "mcFuera", "", "", {270, -12.5}},
        {"release \"btn Ok\"", "release", "btn Ok"},
        {"drag mcList 200 0 500", "drag", "mcList", "", "", {200, 0, 500}},
        {"drag mcList -3.5 -120 0", "drag", "mcList", "", "", {-3.5, -120, 0}},
        {"wheel mcMask -3", "wheel", "mcMask", "", "", {-3}},
        {"type \"75,5\"", "type", "", "75,5"},
        {"type \"dice \\\"hola\\\" y \\\\\"", "type", "", "dice \"hola\" y \\"},
        {"type \"\"", "type", "", ""},
        {"key BACK", "key", "", "", "BACK"},
        {"key KEY_A", "key", "", "", "KEY_A"},
        {"accel 0.2 -0.1 0.3", "accel", "", "", "", {0.2, -0.1, 0.3}},
        {"accel-file recordings/ten.csv", "accel-file", "", "recordings/ten.csv"},
        {"social login cancel", "social login", "", "", "cancel"},
        {"social dialog fail", "social dialog", "", "", "fail"},
        {"social profile {\"friends\": [{\"name\": \"Ana\", \"id\": \"7\"}]}", "social profile"},
        {"social profile fail", "social profile"},
        {"expect state StateMenu", "expect state", "", "StateMenu"},
        {"expect text INTERFACE/tfPeso \"75,5\"", "expect text", "INTERFACE/tfPeso", "75,5"},
        {"expect visible mcPicContainer false", "expect visible", "mcPicContainer"},
        {"expect store registro {\"mail\": \"a@b.c\"}", "expect store", "", "", "registro"},
        {"expect store logros null", "expect store", "", "", "logros"},
        {"expect log \"get user data\"", "expect log", "", "get user data"},
        {"screenshot menu-2.png", "screenshot", "", "menu-2.png"},
        {"expect frame mcRutina 3", "expect frame", "mcRutina", "", "", {3}},
        {"expect x A_ScrollLogros -1260.5", "expect x", "A_ScrollLogros", "", "", {-1260.5}},
        {"expect y mcTipo/mcFondo 695", "expect y", "mcTipo/mcFondo", "", "", {695}},
        {"expect absent btnFb", "expect absent", "btnFb"},
        {"expect count A_PuntoRef 7", "expect count", "A_PuntoRef", "", "", {7}},
        {"expect count A_PuntoRef 0", "expect count", "A_PuntoRef", "", "", {0}},
        {"expect posted facebook \"He desbloqueado\"", "expect posted", "", "He desbloqueado", "facebook"},
        {"expect posted twitter \"\"", "expect posted", "", "", "twitter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScenarioLine line;
        std::string error;
        // A refused line ends the whole test, since the fields checked below would mean nothing;
        // the trace tells which row it was.
        ASSERT_TRUE(ScenarioScript::parseLine(c.line, 3, line, error)) << error;
        // Both sides are C strings, so the characters have to be compared; EXPECT_EQ would compare
        // the two addresses.
        EXPECT_STREQ(line.name(), c.name);
        EXPECT_EQ(line.path, c.path);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.key, c.key);
        EXPECT_EQ(line.numbers, c.numbers);
        // The number is the caller's 3 handed back, as a single line can't tell its place in a
        // script.
        EXPECT_EQ(line.number, 3);
    }
}

TEST(ScenarioScriptTest, ArgumentsOfDatesJsonAndFlags) {
    // One ScenarioLine serves all the calls below, so values left by an earlier line must not show
    // through in a later one.
    ScenarioLine line;
    std::string error;
    ASSERT_TRUE(ScenarioScript::parseLine("today 2026-03-14", 1, line, error));
    EXPECT_EQ(line.year, 2026);
    // Months count from 1, so the 03 of the date is March as 3.
    EXPECT_EQ(line.month, 3);
    EXPECT_EQ(line.day, 14);
    // The value holds blanks, one of them inside a string, so JSON has to be taken as the rest of
    // the line and not word by word.
    ASSERT_TRUE(ScenarioScript::parseLine("store pesos [1, {\"a\": \"x y\"}]", 1, line, error));
    EXPECT_EQ(line.json, nlohmann::json::parse("[1, {\"a\": \"x y\"}]"));
    ASSERT_TRUE(ScenarioScript::parseLine("expect visible a/b true", 1, line, error));
    EXPECT_TRUE(line.flag);
    // A written null is a value in its own right and isn't taken for a missing argument.
    ASSERT_TRUE(ScenarioScript::parseLine("expect store logros null", 1, line, error));
    EXPECT_TRUE(line.json.is_null());
    // One row reads both forms of "social profile"; the flag tells a failure from a payload.
    ASSERT_TRUE(ScenarioScript::parseLine("social profile fail", 1, line, error));
    EXPECT_TRUE(line.flag);
    ASSERT_TRUE(ScenarioScript::parseLine("social profile {\"id\": \"7\"}", 1, line, error));
    // The call before left the flag true in this same object, so parsing a payload has to clear
    // it.
    EXPECT_FALSE(line.flag);
    EXPECT_EQ(line.json, nlohmann::json::parse("{\"id\": \"7\"}"));
}

TEST(ScenarioScriptTest, ErrorsSayWhatIsWrong) {
    // Whole messages are compared, so a reworded error or a new second word after "expect" or
    // "social" has to be changed here too. An unknown command is quoted by its first word alone:
    // "fly away" complains about "fly".
    const std::pair<const char*, const char*> cases[] = {
        {"fly away", "unknown command \"fly\""},
        {"expect colour red",
         "expect needs state, text, visible, store, log, frame, x, y, absent, count or posted"},
        {"social", "social needs unavailable, login, dialog or profile"},
        {"social dialog maybe", "social dialog needs ok, cancel or fail"},
        {"boot now", "unexpected text after \"boot\": now"},
        {"expect x mcList left", "expect x needs PATH and a number"},
        {"expect y mcList", "expect y needs PATH and a number"},
        {"expect count A_PuntoRef -1", "expect count needs PATH and a whole number, 0 or more"},
        {"social profile {", "social profile needs a JSON value or fail (the value is not valid JSON)"},
    };
    for (const auto& [text, expected] : cases) {
        ScenarioLine line;
        std::string error;
        EXPECT_FALSE(ScenarioScript::parseLine(text, 1, line, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

// Here it is enough that a line is refused with some reason; the exact words are checked for the
// few lines of the test above.
TEST(ScenarioScriptTest, BadLines) {
    // Many rows are one step away from a good line. 2027-02-29 is refused while 2028-02-29 passes,
    // because only 2028 is a leap year. Huge values such as 1e300 are well-formed numbers but far
    // outside any integer type, so the range has to be checked before a conversion. A screenshot
    // takes a bare file name with something before .png, which keeps "../menu.png" and
    // "a/menu.png" out.
    const char* bad[] = {
        "fly away",
        "today",
        "today 2026-3-14",
        "today 2026-02-30",
        "today 2027-02-29",
        "today 2026-13-01",
        "boot now",
        "store pesos",
        "store pesos {not json",
        "wait",
        "wait -5",
        "wait 1.5",
        "wait soon",
        "wait 100 200",
        "wait 1e300",
        "wait 1e15",
        "wait real",
        "wait real 60001",
        "wait real -1",
        "wait real 1.5",
        "wait real 100 200",
        "wait 3600001",
        "tap",
        "tap a b",
        "tap a 1",
        "release a 1 2 3",
        "drag mcList 200 0",
        "drag mcList 200 0 -1",
        "drag mcList x 0 500",
        "drag mcList 0 0 1e15",
        "wheel mcMask",
        "wheel mcMask 0",
        "wheel mcMask 1.5",
        "wheel mcMask 101",
        "type 75,5",
        "type \"75,5",
        "type \"a\"b",
        "type \"bad \\n escape\"",
        "key",
        "key A B",
        "accel",
        "accel 0.2 up",
        "accel nan",
        "accel-file",
        "social",
        "social login maybe",
        "social dialog",
        "social profile",
        "social profile {",
        "expect",
        "expect state",
        "expect colour red",
        "expect text tfPeso",
        "expect text tfPeso 75",
        "expect visible tfPeso",
        "expect visible tfPeso yes",
        "expect store",
        "expect log nothing",
        "screenshot",
        "screenshot menu",
        "screenshot ../menu.png",
        "screenshot a/menu.png",
        "screenshot .png",
        "expect frame mcRutina",
        "expect frame mcRutina 0",
        "expect frame mcRutina 2.5",
        "expect frame mcRutina 1e300",
        "expect x mcList",
        "expect x mcList left",
        "expect y mcList 1 2",
        "expect absent",
        "expect absent a b",
        "expect count A_PuntoRef",
        "expect count A_PuntoRef -1",
        "expect posted",
        "expect posted instagram \"hola\"",
        "expect posted twitter hola",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ScenarioLine line;
        std::string error;
        EXPECT_FALSE(ScenarioScript::parseLine(text, 1, line, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ScenarioScriptTest, JsonNestedTooDeeplyIsRefusedWithTheReason) {
    // The brackets balance, so the depth of 513 is the one thing wrong with this JSON.
    const std::string deep = std::string(513, '[') + std::string(513, ']');
    for (const std::string& text :
         {"store pesos " + deep, "expect store pesos " + deep, "social profile " + deep}) {
        ScenarioLine line;
        std::string error;
        // Each line is over a thousand characters long, so a failure prints just its start.
        EXPECT_FALSE(ScenarioScript::parseLine(text, 1, line, error)) << text.substr(0, 20);
        // Searched for and not compared whole, as the three commands may put different words
        // around the reason.
        EXPECT_NE(error.find("nested deeper than 512 levels"), std::string::npos) << error;
    }
    ScenarioLine line;
    std::string error;
    // Exactly 512 levels still pass, which puts the limit between 512 and 513.
    EXPECT_TRUE(ScenarioScript::parseLine("store pesos " + std::string(512, '[') + std::string(512, ']'), 1,
                                          line, error))
        << error;
}

TEST(ScenarioScriptTest, ScriptSkipsCommentsAndNamesTheBadLine) {
    ScenarioScript script;
    // Skipped rows still count: boot is the fourth row and wait 10 the sixth, hence the numbers 4
    // and 6 for the two lines kept. The carriage return after boot must not be taken for text
    // after the command.
    ASSERT_TRUE(script.parse("# a comment\n\n   \nboot\r\n  # indented comment\nwait 10\n"));
    ASSERT_EQ(script.lines().size(), 2u);
    EXPECT_EQ(script.lines()[0].number, 4);
    EXPECT_EQ(script.lines()[1].number, 6);

    EXPECT_FALSE(script.parse("boot\nwait 10\nwait later\n"));
    EXPECT_EQ(script.errorLine(), 3);
    EXPECT_NE(script.error().find("wait later"), std::string::npos);
    // A script is taken whole or not at all: the two good lines before the bad one are dropped, as
    // are those of the earlier parse.
    EXPECT_TRUE(script.lines().empty());
    // A missing file, a device that never ends and a directory. Reading /dev/zero to its end would
    // never return, so load() has to refuse it or stop at some size.
    for (const char* path : {"/no/such/script.scn", "/dev/zero", "/"}) {
        EXPECT_FALSE(script.load(path));
        EXPECT_NE(script.error().find(path), std::string::npos) << script.error();
    }
}

TEST(ScenarioScriptTest, OnlySomeLinesNeedTheApp) {
    ScenarioScript script;
    // The lines that prepare a run, and boot itself, can be carried out with no app running; of
    // these six, wait alone needs it.
    ASSERT_TRUE(
        script.parse("today 2026-01-01\nstore a 1\nsocial unavailable\nsocial login ok\nboot\nwait 1\n"));
    std::vector<bool> needs;
    for (const auto& line : script.lines())
        needs.push_back(line.needsApp());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(needs, (std::vector<bool>{false, false, false, false, false, true}));
}

}  // namespace

// The README's list of scenario lines names every kind of line the parser knows, and no other.
TEST(ScenarioScriptTest, TheReadmeListsEveryKindOfLine) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    // Has to stop the test here, as building a std::string from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    std::ifstream readme(std::string(source) + "/README.md");
    std::string row, block;
    bool inside = false;
    while (std::getline(readme, row)) {
        // The list starts after the row "# a comment", which is itself left out, and ends at the
        // closing code fence. If the README can't be opened or that row is reworded, the block
        // stays empty and the assertion below fails.
        if (row.rfind("# a comment", 0) == 0)
            inside = true;
        else if (inside && row.rfind("```", 0) == 0)
            break;
        else if (inside)
            block += row + "\n";
    }
    ASSERT_FALSE(block.empty()) << "no list of scenario lines in README.md";
    const std::vector<std::string> names = ScenarioScript::lineNames();
    for (const std::string& name : names) {
        // A name counts as listed at the start of a row, after "/ " where a row offers
        // alternatives, or between backticks. The blank after it keeps "accel" from being found in
        // "accel-file".
        const bool listed = block.rfind(name + " ", 0) == 0 ||
                            block.find("\n" + name + " ") != std::string::npos ||
                            block.find("/ " + name + " ") != std::string::npos ||
                            block.find("`" + name + "`") != std::string::npos;
        EXPECT_TRUE(listed) << name << " is missing from the README";
    }
    std::istringstream lines(block);
    while (std::getline(lines, row)) {
        std::istringstream words(row);
        std::string first, second;
        words >> first >> second;
        // The other direction: a row has to begin with a known name of one word, such as "boot",
        // or of two, such as "expect state". A blank row inside the list would fail here as well.
        const bool known = std::find(names.begin(), names.end(), first) != names.end() ||
                           std::find(names.begin(), names.end(), first + " " + second) != names.end();
        EXPECT_TRUE(known) << "the README lists \"" << row << "\", which no script may write";
    }
}
