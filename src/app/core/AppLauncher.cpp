/*
 * Turns the run's settings into the process-wide state the app starts from: devices, store and
 * root object. Devices and store are independent of each other, but both must be in place before
 * boot, because Main's start-up reads AppSettings and asks for the push device. Failures come back
 * as a null or false result with a text in the caller's error string.
 */
#include "app/core/AppLauncher.h"

#include "app/Main.h"
#include "app/data/AppSettings.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/display/DisplayRoot.h"
#include "platform/ext/ExtensionFactory.h"
#include "platform/sensors/AccelerometerFactory.h"

// Export and import resolve their store here too, so an empty setting leads them to the same
// default file as the app.
std::string AppLauncher::storePath(const platform::Settings& settings) {
    return settings.storePath.empty() ? platform::KeyValueStore::defaultPath() : settings.storePath;
}

int AppLauncher::exitCodeFor(platform::KeyValueStore::OpenStatus status) {
    return status == platform::KeyValueStore::OpenStatus::REFUSED ? 2 : 1;
}

std::unique_ptr<platform::KeyValueStore> AppLauncher::openStore(const platform::Settings& settings,
                                                                std::string& error, int* exitCode) {
    platform::KeyValueStore::OpenResult opened =
        platform::KeyValueStore::open(storePath(settings), HistoryTables::layouts());
    if (!opened.store) {
        error = opened.message.empty() ? "the store " + storePath(settings) + " cannot be opened"
                                       : opened.message;
        // Written only on failure; after a successful open the caller's value stays as it was.
        if (exitCode)
            *exitCode = exitCodeFor(opened.status);
        return nullptr;
    }
    platform::Settings effective = settings;
    // An empty path in the settings is replaced by the one actually opened.
    effective.storePath = opened.store->path();
    AppSettings::getInstance().setSettings(effective);
    // Both get a bare pointer: the returned unique_ptr stays the only owner, so the caller must
    // keep it while the app runs.
    AppSettings::getInstance().setStore(opened.store.get());
    LocalStorage::useStore(opened.store.get());
    return std::move(opened.store);
}

std::shared_ptr<platform::Accelerometer> AppLauncher::makeSensor(const platform::Settings& settings,
                                                                 std::string& error) {
    platform::AccelerometerOptions options;
    options.argument = settings.sensorArgument;
    options.iioRoot = settings.iioRoot;
    options.phone = settings.phone;
    // A recording plays in a loop, so that a long session keeps counting.
    options.loop = true;
    return platform::AccelerometerFactory::create(settings.sensor, options, error);
}

bool AppLauncher::installDevices(const platform::Settings& settings, std::string& error) {
    auto kind = [](platform::Settings::Extension extension) {
        return extension == platform::Settings::Extension::SCRIPTED ? "scripted" : "none";
    };
    auto social = platform::ExtensionFactory::createSocial(kind(settings.social), "", error);
    if (!social)
        return false;
    auto push = platform::ExtensionFactory::createPush(kind(settings.push), "", error);
    if (!push)
        return false;
    auto sensor = makeSensor(settings, error);
    if (!sensor)
        return false;
    // Reached only once all three exist, so a failed creation replaces no device.
    platform::SocialExtension::setDevice(social);
    platform::PushExtension::setDevice(push);
    platform::Accelerometer::setDevice(sensor);
    return true;
}

std::shared_ptr<Main> AppLauncher::boot(platform::DisplayRoot& root) {
    auto main = std::make_shared<Main>();
    root.addChild(main);
    return main;
}
