#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"

// Script pieces shared by the screen tests, which drive the whole app headless through the
// scenario runner (one runner, and so one run of the app, per test). A new screen takes taps only
// ScreenTransition::SETTLE_MS after it came, so the pieces wait that long.
namespace screentest {

inline int run(ScenarioRunner& runner, const std::string& text) {
    ScenarioScript script;
    EXPECT_TRUE(script.parse(text)) << script.error();
    return runner.run(script);
}

// Types `text` into a screen field through the text dialog it opens, and saves the dialog.
inline std::string throughDialog(const std::string& field, const std::string& text) {
    std::string lines = "tap " + field + "\nwait 600\n";
    if (!text.empty())
        lines += "type \"" + text + "\"\n";
    return lines + "tap INTERFACE/btnGuardar\nwait 50\n";
}

// From the intro to the registration form by the e-mail button.
inline std::string toForm() {
    return "boot\ntap btnEmail\nwait 600\nexpect state StateForm\n";
}

// From the intro to the main menu without the social extension and without a record.
inline std::string toMenuWithoutExtension() {
    return "social unavailable\nboot\nwait 2600\nexpect state StateMenu\n";
}

inline std::string basicData(const std::string& fecha) {
    return "store basicData {\"peso\": 72, \"email\": \"ana@example.com\", \"fecha\": \"" + fecha + "\"}\n";
}

inline std::string lastWeighIn(const std::string& fecha) {
    return "store controlPeso [{\"peso\": 72, \"fecha\": \"" + fecha + "\", \"msFecha\": 0}]\n";
}

}  // namespace screentest
