#pragma once

#include <memory>
#include <string>

#include "platform/sensors/Accelerometer.h"
#include "platform/settings/Settings.h"
#include "platform/storage/KeyValueStore.h"

class Main;
namespace platform {
class DisplayRoot;
}

// The steps a program takes to start the app, shared by the normal entry and the scenario driver.
class AppLauncher {
public:
    // The store file of a run: the settings' path, or the platform's default place.
    static std::string storePath(const platform::Settings& settings);
    // Opens the user store and hands it, with the settings, to AppSettings. The store must outlive
    // the app; nullptr with `error` when it cannot be opened (in use, refused, an I/O error).
    static std::unique_ptr<platform::KeyValueStore> openStore(const platform::Settings& settings,
                                                              std::string& error, int* exitCode = nullptr);
    // What a program ends with when the store cannot be opened: 2 for a path that was refused (as
    // for any bad setting), 1 for a store in use or an I/O error.
    static int exitCodeFor(platform::KeyValueStore::OpenStatus status);
    // Installs the social and push extensions and the accelerometer the settings name; false with
    // `error` when one cannot be made (an unreadable recording, say).
    static bool installDevices(const platform::Settings& settings, std::string& error);
    // The platform's name of a sensor source setting.
    // The accelerometer source the settings name; nullptr with `error` when it cannot be made.
    static std::shared_ptr<platform::Accelerometer> makeSensor(const platform::Settings& settings,
                                                               std::string& error);
    // Creates the app's root object and attaches it to the display root, which sets up the stage
    // and input; the first screen is built at the first tick of the loop.
    static std::shared_ptr<Main> boot(platform::DisplayRoot& root);
};
