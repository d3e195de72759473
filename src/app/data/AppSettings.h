#pragma once

#include "app/data/AppOptions.h"
#include "platform/settings/Settings.h"

namespace platform {
class KeyValueStore;
}

// The installation settings of this run (server and graph addresses, application ids, store path,
// extension and sensor choice) and the open user store, for every part of the app that needs them.
// The program entry fills it before it creates Main; until then it holds the defaults of
// platform::Settings and no store.
class AppSettings {
public:
    static AppSettings& getInstance();

    const platform::Settings& settings() const { return _settings; }
    void setSettings(const platform::Settings& settings) { _settings = settings; }

    // What the run asks of the app itself (how tilts are counted, ...); the defaults until set.
    const AppOptions& options() const { return _options; }
    void setOptions(const AppOptions& options) { _options = options; }

    // The store the app reads and writes ("tornevik"), owned by the program entry; nullptr when
    // none was opened.
    platform::KeyValueStore* store() const { return _store; }
    void setStore(platform::KeyValueStore* store) { _store = store; }

private:
    platform::Settings _settings;
    AppOptions _options;
    platform::KeyValueStore* _store = nullptr;
};
