// Scenario scripts: parsed; a rejected script keeps no lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScenarioScript script;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size)) && !script.lines().empty()) {
        std::abort();
    }
    return 0;
}
