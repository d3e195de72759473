#pragma once

#include <vector>

#include "platform/settings/SettingRow.h"
#include "platform/settings/Settings.h"

namespace platform {

// The settings the platform layer itself reads (addresses, ids, the store, extensions, sensor,
// window, drawing, debugging, headless runs), as rows that store into one Settings. The app adds
// rows of its own to these when it reads a run's settings.
class PlatformSettingRows {
public:
    // Rows that store into `settings`, which must outlive them.
    static std::vector<SettingRow> rows(Settings& settings);
};

}  // namespace platform
