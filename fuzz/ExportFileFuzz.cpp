// JSON exports as import reads them: a refusal always names its fault, and what is accepted reads
// back the same once written out again (so exporting an imported store gives the file again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/utils/storage/ExportReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto values = ExportReader::read(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!values) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    nlohmann::json whole(*values);
    auto again = ExportReader::read(whole.dump(), error);
    if (!again || *again != *values) {
        std::abort();
    }
    return 0;
}
