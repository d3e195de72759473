#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "platform/settings/Settings.h"

class Main;
namespace platform {
class BitmapData;
class DisplayObject;
class HeadlessBackend;
class InjectedAccelerometer;
class KeyValueStore;
class ScriptedPushExtension;
class ScriptedSocialExtension;
}  // namespace platform

// Runs a scenario script against the whole app, headless on the virtual clock: a fresh store (a
// temporary file removed afterwards, or the file named with --store on the command line, emptied
// first; a store named in the settings file is never used), the scripted social and push
// extensions and the injected accelerometer. Lines run in order; the app boots at "boot" or
// before the first line that needs it.
//
// run() returns 0 when every line held; otherwise it prints the line number, the line and what
// differed on standard error and returns 1. A script that cannot be read or parsed, or a --store
// path that the store refuses, gives 2.
class ScenarioRunner {
public:
    static constexpr int PASSED = 0;
    static constexpr int FAILED = 1;
    static constexpr int BAD_SCRIPT = 2;
    // How long "settle" waits in real time for transfers to finish.
    static constexpr std::int64_t SETTLE_LIMIT_MS = 10000;
    // The file in the shots folder that receives the picture of the last tweet ("expect posted
    // twitter" writes it when a shots folder is given).
    static constexpr const char* TWITTER_IMAGE = "posted-twitter.png";

    explicit ScenarioRunner(platform::Settings settings);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    int runFile(const std::string& path);
    // Runs the lines; a second call goes on with the same app and store.
    int run(const ScenarioScript& script);

    // For tests: the pieces the runner drives.
    platform::HeadlessBackend& backend() { return *_backend; }
    platform::ScriptedSocialExtension& social() { return *_social; }
    platform::KeyValueStore* store() const { return _store.get(); }
    bool booted() const { return _main != nullptr; }
    // The booted app (nullptr before boot), for tests that look at its screens.
    Main* main() const { return _main.get(); }
    // Where the screenshots of this run go.
    const std::string& shotsDir() const { return _shotsDir; }

private:
    // The rows of the scenario lines name the operations below.
    friend struct ScenarioCommand;

    // Puts the source of --sensor in place of the injected readings; false with `error` when it cannot be
    // made.
    bool installSensor(std::string& error);
    // "" while readings can be injected, else why not.
    std::string injectable() const;
    // Runs one line; "" when it held, or what differed.
    std::string execute(const ScenarioLine& line);
    // What each kind of line does, in the order of the rows; each returns "" when the line held,
    // or what differed.
    std::string today(const ScenarioLine& line);
    std::string socialUnavailable(const ScenarioLine& line);
    std::string storeValue(const ScenarioLine& line);
    std::string boot(const ScenarioLine& line);
    std::string wait(const ScenarioLine& line);
    // Lets the ticks follow the real clock for the line's time, so that sources that produce
    // readings in real time (a phone on the network) are heard.
    std::string waitReal(const ScenarioLine& line);
    std::string settle(const ScenarioLine& line);
    std::string tap(const ScenarioLine& line);
    std::string press(const ScenarioLine& line);
    std::string release(const ScenarioLine& line);
    std::string drag(const ScenarioLine& line);
    std::string wheel(const ScenarioLine& line);
    std::string type(const ScenarioLine& line);
    std::string key(const ScenarioLine& line);
    std::string accel(const ScenarioLine& line);
    std::string accelFile(const ScenarioLine& line);
    std::string socialLogin(const ScenarioLine& line);
    std::string socialDialog(const ScenarioLine& line);
    std::string socialProfile(const ScenarioLine& line);
    std::string expectState(const ScenarioLine& line);
    std::string expectText(const ScenarioLine& line);
    std::string expectVisible(const ScenarioLine& line);
    std::string expectStore(const ScenarioLine& line);
    std::string expectLog(const ScenarioLine& line);
    std::string expectFrame(const ScenarioLine& line);
    std::string expectX(const ScenarioLine& line);
    std::string expectY(const ScenarioLine& line);
    std::string expectAbsent(const ScenarioLine& line);
    std::string expectCount(const ScenarioLine& line);
    std::string expectPosted(const ScenarioLine& line);
    std::string screenshot(const ScenarioLine& line);

    void startApp();
    std::string openStore();
    std::string pointAt(const std::string& path, double& x, double& y);
    // Moves the pointer onto the line's object and presses and/or releases it there.
    std::string pointer(const ScenarioLine& line, bool down, bool up);
    std::string expectPosition(const ScenarioLine& line, bool horizontal);
    // Writes the picture of a tweet posted since the last line into the shots folder, when one is
    // given.
    std::string saveTwitterImage();
    // The object a line names: the first visible match, the one a user sees; unless `visibleOnly`,
    // the first match of all when none is visible, so that a hidden object's state can be checked.
    std::shared_ptr<platform::DisplayObject> find(const std::string& path, bool visibleOnly);
    void tick();

    platform::Settings _settings;
    std::string _scriptDir;
    std::string _storePath;
    bool _temporaryStore = false;
    int _storeFailure = FAILED;  // what run() returns when the store cannot be opened
    std::string _shotsDir;
    std::unique_ptr<platform::HeadlessBackend> _backend;
    std::shared_ptr<platform::ScriptedSocialExtension> _social;
    std::shared_ptr<platform::ScriptedPushExtension> _push;
    std::shared_ptr<platform::InjectedAccelerometer> _accelerometer;
    bool _injecting = true;  // the injected accelerometer is the device (no --sensor replaced it)
    std::unique_ptr<platform::KeyValueStore> _store;
    std::shared_ptr<Main> _main;
    std::shared_ptr<platform::BitmapData> _savedTwitterImage;
};
