/*
 * Holds the table of scenario lines and the readers that turn the words after a line's name into a
 * ScenarioLine. A row is found by its full name; its reader takes the arguments from the cursor
 * from left to right, and its member pointer names the ScenarioRunner operation that acts on them
 * later. Readers end with noMore unless they take the rest of the line themselves. The counts and
 * ranges checked here are what the runner relies on when it indexes `numbers` or casts them to
 * integers.
 */
#include "app/scenario/ScenarioCommand.h"

#include <cmath>
#include <cstdlib>

#include "app/scenario/ScenarioCursor.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/io/BoundedJson.h"

namespace {

// Frames and object counts are small; a larger number is a typing error, not a test.
constexpr double MAX_COUNT = 1e6;

// The whole word has to be a number: strtod stops at the "p" of "12px", so `end` falls short of
// the word's end and the word is refused. "1e999" and "nan" are read to their end but are not
// finite. `out` may be changed even when the result is false.
bool number(const std::string& word, double& out) {
    if (word.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

// Accepts exactly YYYY-MM-DD and fills the line's year, month and day. The length is tested first,
// so the fixed positions read after it exist.
bool date(const std::string& word, ScenarioLine& line) {
    if (word.size() != 10 || word[4] != '-' || word[7] != '-')
        return false;
    // With digits alone in these places, stoi cannot throw, and signs or blanks such as "+1" are
    // refused. Leading zeros are read as decimal, so "08" gives 8.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (word[i] < '0' || word[i] > '9')
            return false;
    line.year = std::stoi(word.substr(0, 4));
    line.month = std::stoi(word.substr(5, 2));
    line.day = std::stoi(word.substr(8, 2));
    // February has 29 here so that leap days pass this range test; the leap rule below then
    // refuses them in other years.
    static const int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (line.month < 1 || line.month > 12 || line.day < 1 || line.day > DAYS[line.month - 1])
        return false;
    // 2024 and 2000 are leap years, 2023 and 1900 are not, so "2023-02-29" passes the table above
    // and is refused here.
    bool leap = (line.year % 4 == 0 && line.year % 100 != 0) || line.year % 400 == 0;
    return !(line.month == 2 && line.day == 29 && !leap);
}

// A JSON argument; false when it is not one, with the reason in `why` ("" for a missing one).
bool json(const std::string& text, nlohmann::json& out, std::string& why) {
    // Empty text never reaches the parser, so `why` keeps what the caller put in it, and because()
    // adds nothing to the error when that is "".
    auto parsed = text.empty() ? std::nullopt : platform::BoundedJson::parse(text, why);
    if (!parsed)
        return false;
    // `out` is written on success alone; a refused value leaves the line's JSON as it was.
    out = std::move(*parsed);
    return true;
}

// The reason a JSON argument was refused, for the line's error: " (the value is nested ...)".
std::string because(const std::string& why) {
    return why.empty() ? "" : " (the value " + why + ")";
}

// A whole number of milliseconds the virtual clock can run through.
bool duration(const std::string& word, double& ms) {
    // The floor test refuses 1.5 but takes "1e3", which is 1000. Since the value is whole and
    // bounded, the runner can cast it to an integer without losing anything.
    return number(word, ms) && ms >= 0 && ms <= double(ScenarioScript::MAX_DURATION_MS) &&
           ms == std::floor(ms);
}

// A screenshot goes into the shots folder and nowhere else: a plain file name ending in ".png".
bool shotName(const std::string& name) {
    // The length test comes first because the subtraction below it needs at least four characters;
    // it also refuses ".png" with no name before it.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    // Both kinds of slash are refused whatever the platform, and a leading dot rules out hidden
    // files and names that start with "..".
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.')
        return false;
    return true;
}

// The readers of the rows' arguments, in the shape of ScenarioCommand::Parse.

bool noMore(ScenarioCursor& cursor, const std::string& command, std::string& error) {
    // The last step of readers that take a fixed number of arguments: without it, extra words
    // would be dropped without a sign. Trailing blanks are no error, as atEnd skips them first.
    if (!cursor.atEnd()) {
        error = "unexpected text after \"" + command + "\": " + cursor.rest();
        return false;
    }
    return true;
}

bool pathArgument(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                  std::string& error) {
    // The cursor's own message is replaced by one that names the command. A path with blanks in it
    // has to be written in double quotes.
    if (!cursor.wordOrQuoted(line.path, error)) {
        error = command + " needs a PATH";
        return false;
    }
    return true;
}

bool nothing(ScenarioCursor& cursor, const std::string& command, ScenarioLine&, std::string& error) {
    return noMore(cursor, command, error);
}

// The && order matters: the end of the line can be tested once the path has been taken off it.
bool pathOnly(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathArgument(cursor, command, line, error) && noMore(cursor, command, error);
}

// PATH and, optionally, an offset DX DY from the object's centre, for a point that no object of its
// own marks.
bool pathAndOffset(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                   std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    // With no offset `numbers` stays empty. The runner tells the two forms apart by its size, 0 or
    // 2.
    if (cursor.atEnd())
        return true;
    double dx = 0, dy = 0;
    // A lone DX is refused too: at the end of the line word() gives "", which number() does not
    // accept. Negative and fractional offsets are fine.
    if (!number(cursor.word(), dx) || !number(cursor.word(), dy)) {
        error = command + " takes PATH, or PATH DX DY (an offset from its centre)";
        return false;
    }
    line.numbers = {dx, dy};
    return noMore(cursor, command, error);
}

// Here the cursor's own error is kept, as it says what is wrong with the quotes or the
// backslashes.
bool quotedOnly(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return cursor.quoted(line.text, error) && noMore(cursor, command, error);
}

bool today(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // The word is kept in a variable because the error quotes it, and the cursor has already moved
    // past it.
    std::string word = cursor.word();
    if (!date(word, line)) {
        error = "today needs a date YYYY-MM-DD that exists, not \"" + word + "\"";
        return false;
    }
    return noMore(cursor, command, error);
}

// KEY and a JSON value for the rest of the line; `usage` names the line in the error.
bool keyAndJson(ScenarioCursor& cursor, ScenarioLine& line, std::string& error, const std::string& usage) {
    // The key ends at the first blank and all that follows is the value, so the JSON may hold
    // blanks of its own: in `store size {"w": 2, "h": 3}` the key is "size". This is also why no
    // check for extra text follows; a second value would have to be refused by the JSON parser.
    line.key = cursor.word();
    std::string why;
    if (line.key.empty() || !json(cursor.rest(), line.json, why)) {
        error = usage + " needs a KEY and a JSON value" + because(why);
        return false;
    }
    return true;
}

bool store(ScenarioCursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    return keyAndJson(cursor, line, error, "store");
}

bool expectStore(ScenarioCursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    return keyAndJson(cursor, line, error, "expect store");
}

bool wait(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    double ms = 0;
    // A wait of 0 is accepted. With no word at all duration() gets "" and fails, so the same
    // message covers a line without its number.
    if (!duration(cursor.word(), ms)) {
        error = "wait needs a whole number of milliseconds from 0 to " +
                std::to_string(ScenarioScript::MAX_DURATION_MS);
        return false;
    }
    line.numbers = {ms};
    return noMore(cursor, command, error);
}

bool waitReal(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    double ms = 0;
    // Two limits apply: duration() checks the form and the general maximum, then the maximum for
    // real waits is checked, since such a line holds up the run for that long.
    if (!duration(cursor.word(), ms) || ms > double(ScenarioScript::MAX_REAL_WAIT_MS)) {
        error = "wait real needs a whole number of milliseconds from 0 to " +
                std::to_string(ScenarioScript::MAX_REAL_WAIT_MS);
        return false;
    }
    line.numbers = {ms};
    return noMore(cursor, command, error);
}

bool drag(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    // Reads DX and DY as plain numbers, which may be negative, and the third as a duration. `drag
    // LIST 0 -200 300` leaves {0, -200, 300} in `numbers`, the order the runner's drag reads them
    // in.
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        if (i < 2 ? !number(cursor.word(), value) : !duration(cursor.word(), value)) {
            error = "drag needs PATH DX DY MS (MS a whole number from 0 to " +
                    std::to_string(ScenarioScript::MAX_DURATION_MS) + ")";
            return false;
        }
        line.numbers.push_back(value);
    }
    return noMore(cursor, command, error);
}

bool wheel(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double steps = 0;
    // Refuses 0, which would turn nothing, and fractions such as 0.5, which the runner's cast to
    // int would cut down to 0. -3 passes.
    if (!number(cursor.word(), steps) || steps != std::trunc(steps) || steps == 0 || std::abs(steps) > 100) {
        error =
            "wheel needs PATH STEPS (a whole number from -100 to 100, not 0; positive away from the user)";
        return false;
    }
    line.numbers = {steps};
    return noMore(cursor, command, error);
}

bool key(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // Whether the key exists is not checked here. The name is looked up when the line runs, so a
    // mistyped one fails at that line and not while the script is read.
    line.key = cursor.word();
    if (line.key.empty()) {
        error = "key needs a key name";
        return false;
    }
    return noMore(cursor, command, error);
}

// Takes numbers up to the end of the line, so it has no use for noMore. `accel 0.1 0.9 1` gives
// three readings, which the runner feeds in one after another.
bool accel(ScenarioCursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    while (!cursor.atEnd()) {
        std::string word = cursor.word();
        double value = 0;
        if (!number(word, value)) {
            error = "accel takes numbers (z in g), not \"" + word + "\"";
            return false;
        }
        line.numbers.push_back(value);
    }
    // An empty list has to be refused here, as the runner would loop over nothing and let the line
    // pass.
    if (line.numbers.empty()) {
        error = "accel needs at least one reading";
        return false;
    }
    return true;
}

bool accelFile(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // The text is kept as written; the runner looks for the file when the line runs.
    if (!cursor.wordOrQuoted(line.text, error)) {
        error = "accel-file needs a file";
        return false;
    }
    return noMore(cursor, command, error);
}

// How the next login or feed dialog ends: ok, cancel or fail.
bool outcome(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error,
             const char* name) {
    // `name` is passed in because `command` holds just the first word, "social", which would not
    // tell the login line from the dialog line. The accepted word is kept as it is, and the runner
    // turns it into an outcome.
    line.key = cursor.word();
    if (line.key != "ok" && line.key != "cancel" && line.key != "fail") {
        error = std::string(name) + " needs ok, cancel or fail";
        return false;
    }
    return noMore(cursor, command, error);
}

bool socialLogin(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return outcome(cursor, command, line, error, "social login");
}

bool socialDialog(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                  std::string& error) {
    return outcome(cursor, command, line, error, "social dialog");
}

// A JSON payload, or "fail" (the flag) for a request that fails.
bool socialProfile(ScenarioCursor& cursor, const std::string&, ScenarioLine& line, std::string& error) {
    // The bare word fail is compared before any parsing. A JSON string "fail" still has its quotes
    // in `rest`, so it does not match and is read as a payload.
    std::string rest = cursor.rest();
    if (rest == "fail") {
        line.flag = true;
        return true;
    }
    std::string why;
    if (!json(rest, line.json, why)) {
        error = "social profile needs a JSON value or fail" + because(why);
        return false;
    }
    return true;
}

bool expectState(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    line.text = cursor.word();
    // A name that fits no state class is still accepted here and shows up as a difference when the
    // line runs.
    if (line.text.empty()) {
        error = "expect state needs a state class name";
        return false;
    }
    return noMore(cursor, command, error);
}

bool expectText(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // The expected text may be empty: `expect text NAME ""` checks for a blank field. Quotes are
    // required even around a single word, so that blanks at its ends are plain to see.
    return pathArgument(cursor, command, line, error) && cursor.quoted(line.text, error) &&
           noMore(cursor, command, error);
}

bool expectVisible(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                   std::string& error) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    std::string value = cursor.word();
    // Only these two words count, so 1, yes or True are refused instead of being read as false.
    if (value != "true" && value != "false") {
        error = "expect visible needs PATH true or PATH false";
        return false;
    }
    line.flag = value == "true";
    return noMore(cursor, command, error);
}

// PATH and a whole number from `least` to MAX_COUNT; `what` names the line in the error.
bool pathAndCount(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error,
                  const char* what, double least) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double value = 0;
    // The upper bound keeps the value well inside an int, which the runner casts it to. With
    // `least` 1, the values 0 and 2.5 are refused and 3 passes.
    if (!number(cursor.word(), value) || value < least || value != std::floor(value) || value > MAX_COUNT) {
        error = std::string("expect ") + what + " needs PATH and a whole number, " +
                std::to_string(int(least)) + " or more";
        return false;
    }
    line.numbers = {value};
    return noMore(cursor, command, error);
}

bool expectFrame(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // The least frame is 1, so 0 is refused as a wrong line instead of failing later as a
    // difference.
    return pathAndCount(cursor, command, line, error, "frame", 1);
}

bool expectCount(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // Zero is a valid count here: it says that no visible object matches the path.
    return pathAndCount(cursor, command, line, error, "count", 0);
}

// PATH and any number; `axis` names the line in the error.
bool pathAndPosition(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                     std::string& error, const char* axis) {
    if (!pathArgument(cursor, command, line, error))
        return false;
    double value = 0;
    // Fractions and negative numbers are allowed, since a position can be either. The runner
    // compares with a tolerance.
    if (!number(cursor.word(), value)) {
        error = std::string("expect ") + axis + " needs PATH and a number";
        return false;
    }
    line.numbers = {value};
    return noMore(cursor, command, error);
}

bool expectX(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathAndPosition(cursor, command, line, error, "x");
}

bool expectY(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    return pathAndPosition(cursor, command, line, error, "y");
}

bool expectPosted(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                  std::string& error) {
    line.key = cursor.word();
    // The network is checked before the text is read, so a line with both wrong reports the
    // network.
    if (line.key != "facebook" && line.key != "twitter") {
        error = "expect posted needs facebook or twitter, then a text in double quotes";
        return false;
    }
    return cursor.quoted(line.text, error) && noMore(cursor, command, error);
}

bool screenshot(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line, std::string& error) {
    // The name is read as a plain word, so it cannot hold blanks; a quoted name fails the ".png"
    // test because it ends in a quote.
    line.text = cursor.word();
    if (!shotName(line.text)) {
        error = "screenshot needs a plain file name ending in .png";
        return false;
    }
    return noMore(cursor, command, error);
}

}  // namespace

// The rows live in static storage, so the span and the pointers that named() hands out stay valid
// for the whole run. Rows that share a first word, such as "wait" and "wait real", are separate
// entries with their own reader and operation.
std::span<const ScenarioCommand> ScenarioCommand::all() {
    using R = ScenarioRunner;
    // What each line puts into its ScenarioLine is said by its reader; a row's name is unique.
    static constexpr ScenarioCommand ROWS[] = {
        {"today", Moment::NO_APP, today, &R::today},
        {"social unavailable", Moment::BEFORE_BOOT, nothing, &R::socialUnavailable},
        {"store", Moment::BEFORE_BOOT, store, &R::storeValue},
        {"boot", Moment::NO_APP, nothing, &R::boot},
        {"wait", Moment::WITH_APP, wait, &R::wait},
        {"wait real", Moment::WITH_APP, waitReal, &R::waitReal},
        {"settle", Moment::WITH_APP, nothing, &R::settle},
        {"tap", Moment::WITH_APP, pathAndOffset, &R::tap},
        {"press", Moment::WITH_APP, pathAndOffset, &R::press},
        {"release", Moment::WITH_APP, pathAndOffset, &R::release},
        {"drag", Moment::WITH_APP, drag, &R::drag},
        {"wheel", Moment::WITH_APP, wheel, &R::wheel},
        {"type", Moment::WITH_APP, quotedOnly, &R::type},
        {"key", Moment::WITH_APP, key, &R::key},
        {"accel", Moment::WITH_APP, accel, &R::accel},
        {"accel-file", Moment::WITH_APP, accelFile, &R::accelFile},
        {"social login", Moment::NO_APP, socialLogin, &R::socialLogin},
        {"social dialog", Moment::NO_APP, socialDialog, &R::socialDialog},
        {"social profile", Moment::NO_APP, socialProfile, &R::socialProfile},
        {"expect state", Moment::WITH_APP, expectState, &R::expectState},
        {"expect text", Moment::WITH_APP, expectText, &R::expectText},
        {"expect visible", Moment::WITH_APP, expectVisible, &R::expectVisible},
        {"expect store", Moment::WITH_APP, expectStore, &R::expectStore},
        {"expect log", Moment::WITH_APP, quotedOnly, &R::expectLog},
        {"expect frame", Moment::WITH_APP, expectFrame, &R::expectFrame},
        {"expect x", Moment::WITH_APP, expectX, &R::expectX},
        {"expect y", Moment::WITH_APP, expectY, &R::expectY},
        {"expect absent", Moment::WITH_APP, pathOnly, &R::expectAbsent},
        {"expect count", Moment::WITH_APP, expectCount, &R::expectCount},
        {"expect posted", Moment::WITH_APP, expectPosted, &R::expectPosted},
        {"screenshot", Moment::WITH_APP, screenshot, &R::screenshot},
    };
    return ROWS;
}

// Compares the full name, so "wait" does not answer for "wait real". The caller has to work out
// whether a line's name is one word or two before asking.
const ScenarioCommand* ScenarioCommand::named(const std::string& name) {
    for (const ScenarioCommand& row : all())
        if (name == row.name)
            return &row;
    return nullptr;
}
