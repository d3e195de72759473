#pragma once

#include <span>
#include <string>

class ScenarioCursor;
class ScenarioRunner;
struct ScenarioLine;

// One kind of scenario line, all of it in one row: the name a script writes (one or two words),
// when the line may come, how its arguments are read into a ScenarioLine, and the runner's
// operation that does what it says. The parser finds a line's row by its name and the runner calls
// the row's operation, so adding a kind of line is adding a row and that operation; the README's
// list of lines is checked against the rows' names.
struct ScenarioCommand {
    enum class Moment {
        BEFORE_BOOT,  // only while the app is not running yet
        NO_APP,       // any time; the app need not run
        WITH_APP,     // the runner boots the app first when it is not running
    };
    // Reads the arguments after the name into `line`; false with `error` set when they are not
    // understood. `command` is the line's first word, as error messages name it.
    using Parse = bool (*)(ScenarioCursor& cursor, const std::string& command, ScenarioLine& line,
                           std::string& error);
    // Does what the line says; "" when it held, or what differed.
    using Run = std::string (ScenarioRunner::*)(const ScenarioLine& line);

    const char* name;
    Moment moment;
    Parse parse;
    Run run;

    // Every row, in the order of the README's list.
    static std::span<const ScenarioCommand> all();
    // The row with that name; nullptr when there is none.
    static const ScenarioCommand* named(const std::string& name);
};
