#pragma once

#include <string>

// What a run asks of the app itself, beside the platform's settings: what the program does (run,
// export or import, or a scenario script) and how tilts are counted. AppOptionRows reads it from
// the settings file and the command line.
struct AppOptions {
    enum class Command { RUN, EXPORT, IMPORT };
    // How accelerometer readings become repetitions: the bare two-threshold rule, the same
    // thresholds behind a filter that shrugs off sensor noise, tremor, spikes, knocks and the phone
    // being put on the device, or AUTO: the filter for a hardware sensor and the rule for every
    // other source (the keyboard tilt, a recording, injected readings), whose readings follow the
    // rule's own count exactly.
    enum class Counting { RULE, SMOOTHED, AUTO };

    Counting counting = Counting::AUTO;
    std::string scriptFile;  // a scenario script to run; "" for none
    Command command = Command::RUN;
    std::string exportCsvDir;    // export: write CSV files into this folder ("" for not)
    std::string exportJsonFile;  // export: write one JSON file ("" for not)
    std::string importJsonFile;  // import: the file written by export --json
    bool importReplace = false;  // import: replace what a store already holds
};
