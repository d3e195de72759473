#pragma once

#include "app/data/AppOptions.h"
#include "platform/settings/SettingsLoader.h"

// The app's own settings as rows beside the platform's: how tilts are counted, a scenario script
// to run, and the export and import subcommands. Adding an app setting is adding a row here.
class AppOptionRows {
public:
    // Rows and subcommands that store into `options`, which must outlive them.
    static platform::SettingsLoader::Extension extension(AppOptions& options);
};
