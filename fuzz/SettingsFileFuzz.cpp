// Settings files: the input is read as the file given with --settings, through an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings/SettingsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int file = memfd_create("settings.json", 0);
    if (file < 0 || ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size)) {
        return 0;
    }
    platform::SettingsLoader::parse({"tornevik", "--settings", "/proc/self/fd/" + std::to_string(file)});
    return 0;
}
