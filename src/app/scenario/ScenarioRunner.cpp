/*
 * Runs a scenario's lines one by one against the app on a headless backend, and stops at the first
 * line that does not hold. run() opens an emptied store, chooses the sensor, then boots the app
 * when a line needs it and calls the line's operation; an operation returns "" or the difference
 * to print. Time in the app moves when an operation advances the backend, so the same script gives
 * the same steps, except for the lines that wait for real time or transfers. The scripted social,
 * push and accelerometer devices are shared with the app, and the destructor takes everything down
 * in a fixed order.
 */
#include "app/scenario/ScenarioRunner.h"

#include <cxxabi.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <thread>

#include "app/Main.h"
#include "app/core/AppLauncher.h"
#include "app/data/AppSettings.h"
#include "app/scenario/PathFinder.h"
#include "app/scenario/ScenarioCommand.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_FocusOrder.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/device/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/ext/ScriptedPushExtension.h"
#include "platform/ext/ScriptedSocialExtension.h"
#include "platform/net/HttpClient.h"
#include "platform/sensors/AccelerometerRecording.h"
#include "platform/sensors/InjectedAccelerometer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"
#include "platform/time/Scheduler.h"

namespace fs = std::filesystem;

namespace {

// One tick of the app's 60-a-second loop, whose timer period is 16 ms.
constexpr std::int64_t TICK_MS = 16;

// Gives the readable form of a class name, or the raw name when it cannot be read. The buffer
// comes from malloc and is the caller's to free, so it is copied into `result` first; freeing a
// null pointer does nothing.
std::string demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

// A fresh folder of its own under the system's temporary folder; "" when none can be made.
std::string makeTemporaryFolder() {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
        base = "/tmp";
    // mkdtemp writes the real name over the six X's in place, so `pattern` holds the folder's path
    // once it has succeeded.
    std::string pattern = (base / "tornevik-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern;
}

// Compares a stored value with an expected one, going down into objects and arrays. The tolerance
// for numbers grows with `b`: for 2000000 it is 0.002, and below 1 it stays at 1e-9.
bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    // Numbers compare by value, whatever their stored kind (75 and 75.0 are the same weight).
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <=
               1e-9 * std::max(1.0, std::fabs(b.get<double>()));
    // This has to follow the numbers, because 75 and 75.0 have different types in the library and
    // would be refused here.
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // With equal sizes, finding each key of `a` in `b` proves that both have the same keys;
        // their order does not matter.
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !sameJson(value, b.at(key)))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        // In arrays the order counts: [1, 2] and [2, 1] differ.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

}  // namespace

// The devices are installed before any app exists, so the app finds them when it boots. The runner
// keeps its own pointers to them, through which the lines script answers and push readings.
ScenarioRunner::ScenarioRunner(platform::Settings settings)
    : _settings(std::move(settings)),
      _backend(std::make_unique<platform::HeadlessBackend>()),
      _social(std::make_shared<platform::ScriptedSocialExtension>()),
      _push(std::make_shared<platform::ScriptedPushExtension>()),
      _accelerometer(std::make_shared<platform::InjectedAccelerometer>()) {
    platform::SocialExtension::setDevice(_social);
    platform::PushExtension::setDevice(_push);
    platform::Accelerometer::setDevice(_accelerometer);
}

// The order matters. The store is flushed while it is still open, the app leaves the stage and
// goes before the backend whose root it was on, and running transfers are cancelled. The settings
// and the local storage are then detached from the store before it is released, and its folder is
// deleted last, when nothing has it open.
ScenarioRunner::~ScenarioRunner() {
    if (_store)
        _store->flush();
    if (_main && _main->parent())
        _main->parent()->removeChild(_main.get());
    _main.reset();
    platform::HttpClient::instance().cancelAll();
    _backend.reset();
    AppSettings::getInstance().setStore(nullptr);
    LocalStorage::resetInstance();
    LocalStorage::useStore(nullptr);
    _store.reset();
    // The whole folder is removed, not just the database file. That is right for a folder made by
    // openStore alone, hence the flag: next to a store named on the command line there may be
    // files of the user's.
    if (_temporaryStore) {
        std::error_code error;
        fs::remove_all(fs::path(_storePath).parent_path(), error);
    }
    platform::LocalDate::clearOverride();
}

// Opens the store the scenario runs on and leaves it empty. Returns "" or the reason it failed; in
// that case `_storeFailure` is what run() gives back as its exit code.
std::string ScenarioRunner::openStore() {
    // Only a store named on the driver's own command line is used (and emptied): a store in the
    // settings file is the user's, and a scenario must never touch it.
    if (!_settings.storeOnCommandLine || _settings.storePath.empty()) {
        std::string folder = makeTemporaryFolder();
        if (folder.empty())
            return "cannot make a temporary folder for the store";
        _storePath = (fs::path(folder) / "tornevik.db").string();
        _temporaryStore = true;
    } else {
        _storePath = _settings.storePath;
    }
    // Works on a copy, so that `_settings` keeps the path it was given.
    platform::Settings settings = _settings;
    settings.storePath = _storePath;
    std::string error;
    _store = AppLauncher::openStore(settings, error, &_storeFailure);
    if (!_store)
        return error;
    // Every scenario starts from an empty store, as on a new device.
    _store->clear();
    // Flushing right away brings out a store that cannot be written before the first line runs.
    if (!_store->flush())
        return "cannot empty the store " + _storePath + ": " + _store->lastError();
    return "";
}

int ScenarioRunner::runFile(const std::string& path) {
    ScenarioScript script;
    if (!script.load(path)) {
        std::fprintf(stderr, "tornevik: %s: %s\n", path.c_str(), script.error().c_str());
        return BAD_SCRIPT;
    }
    // Remembered for accel-file lines, which may name a recording that lies beside the script. A
    // script handed straight to run() leaves the folder as it was.
    _scriptDir = fs::path(path).parent_path().string();
    return run(script);
}

// Returns PASSED when all lines held and FAILED at the first that did not. A store or sensor that
// cannot be set up ends the run before any line, with a code of its own. Messages go to stderr,
// while the paths of written images go to stdout.
int ScenarioRunner::run(const ScenarioScript& script) {
    _shotsDir = _settings.shotsDir;
    if (_shotsDir.empty()) {
        std::error_code error;
        _shotsDir = (fs::temp_directory_path(error) / "tornevik-shots").string();
    }
    // A store that is already open is kept as it is, so a second run on the same runner goes on
    // from the values and the app the first one left.
    std::string problem = _store ? "" : openStore();
    if (!problem.empty()) {
        std::fprintf(stderr, "tornevik: %s\n", problem.c_str());
        return _storeFailure;
    }
    if (!installSensor(problem)) {
        std::fprintf(stderr, "tornevik: %s\n", problem.c_str());
        return BAD_SCRIPT;
    }
    for (const ScenarioLine& line : script.lines()) {
        // The app is booted on demand, so a script may start with a tap and no boot line. Lines
        // that set things up before the boot do not need the app and leave it alone.
        if (line.needsApp())
            startApp();
        std::string difference = execute(line);
        // Any line can lead to a tweet, so the picture is looked for after each line that held.
        // Failing to write it counts as a failure of that line.
        if (difference.empty())
            difference = saveTwitterImage();
        if (!difference.empty()) {
            std::fprintf(stderr, "tornevik: line %d: %s\n  %s\n", line.number, line.source.c_str(),
                         difference.c_str());
            return FAILED;
        }
    }
    return PASSED;
}

bool ScenarioRunner::installSensor(std::string& error) {
    // Only --sensor on the driver's own command line replaces the injected readings: a settings
    // file's choice is the user's, for the app.
    if (!_settings.sensorOnCommandLine || _settings.sensor == "inject")
        return true;
    auto sensor = AppLauncher::makeSensor(_settings, error);
    if (!sensor)
        return false;
    // Takes the place of the injected device. With `_injecting` false, accel and accel-file lines
    // fail with a reason instead of pushing readings that nobody reads.
    platform::Accelerometer::setDevice(sensor);
    _injecting = false;
    return true;
}

// Both the test and the message: "" means that readings may be injected.
std::string ScenarioRunner::injectable() const {
    return _injecting ? ""
                      : "readings are injected only without --sensor (this run reads --sensor " +
                            _settings.sensor + ")";
}

void ScenarioRunner::startApp() {
    // Booting again does nothing, so a boot line after the app has started, or a line that needs a
    // running app, cannot create a second one.
    if (_main)
        return;
    _main = AppLauncher::boot(_backend->root());
    // The first tick builds the first screen, so that the next line finds it.
    _backend->advance(TICK_MS + 1);
}

void ScenarioRunner::tick() {
    _backend->advance(TICK_MS);
}

std::shared_ptr<platform::DisplayObject> ScenarioRunner::find(const std::string& path, bool visibleOnly) {
    // A hidden object above the one in sight (the closed text dialog's GUARDAR over the screen's)
    // must not stand in for it.
    const PathFinder finder(&_backend->root());
    // Looks twice: first for a match in sight, then for any match. With `visibleOnly` the second
    // search is left out and the result may be null although a hidden object matches.
    if (auto visible = finder.find(path, true); visible || visibleOnly)
        return visible;
    return finder.find(path, false);
}

std::string ScenarioRunner::execute(const ScenarioLine& line) {
    // Checked when the line runs and not while it is read, because the app may also have been
    // started by an earlier line that needed it.
    if (line.beforeBootOnly() && _main)
        return std::string("the app is already running: \"") + line.name() + "\" must come before boot";
    return (this->*line.command->run)(line);
}

std::string ScenarioRunner::today(const ScenarioLine& line) {
    auto date = platform::LocalDate::fromYmd(line.year, line.month, line.day);
    if (!date)
        return "no such date";
    // The date stays in force for later lines and runs until another today line or the runner's
    // destructor.
    platform::LocalDate::setTodayOverride(*date);
    return "";
}

std::string ScenarioRunner::socialUnavailable(const ScenarioLine&) {
    _social->setSupported(false);
    return "";
}

std::string ScenarioRunner::storeValue(const ScenarioLine& line) {
    // Setting and flushing are one step, so a value that cannot be written fails on its own line.
    if (!_store->set(line.key, line.json) || !_store->flush())
        return "the store refused the value: " + _store->lastError();
    return "";
}

std::string ScenarioRunner::boot(const ScenarioLine&) {
    startApp();
    return "";
}

std::string ScenarioRunner::wait(const ScenarioLine& line) {
    // Moves the app's clock and takes no real time of that length. The cast loses nothing, as the
    // reader let whole numbers through alone.
    _backend->advance(static_cast<std::int64_t>(line.numbers[0]));
    return "";
}

// Lets real time pass and moves the app's clock along with it, for work that goes on outside that
// clock. It ends when the app's clock has moved by the full number of milliseconds.
std::string ScenarioRunner::waitReal(const ScenarioLine& line) {
    const auto ms = static_cast<std::int64_t>(line.numbers[0]);
    platform::Scheduler& scheduler = platform::Scheduler::instance();
    const auto start = std::chrono::steady_clock::now();
    std::int64_t advanced = 0;
    while (advanced < ms) {
        // A result posted by background work (a download, a phone's answer) ends the wait early.
        scheduler.waitForWork(std::min(TICK_MS, ms - advanced) * 1000);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // The thread may wake late; the cap keeps the total exact. For a wait of 50 ms with 53
        // passed, `due` is 50, and if 48 were already advanced the last step is 2.
        const std::int64_t due = std::min<std::int64_t>(ms, elapsed.count());
        if (due > advanced) {
            _backend->advance(due - advanced);
            advanced = due;
        } else {
            // Woken before a full millisecond has passed, for instance by a posted result: the due
            // work runs, and the clock stays where it is.
            scheduler.runDue();
        }
    }
    return "";
}

std::string ScenarioRunner::tap(const ScenarioLine& line) {
    return pointer(line, true, true);
}

std::string ScenarioRunner::press(const ScenarioLine& line) {
    return pointer(line, true, false);
}

std::string ScenarioRunner::release(const ScenarioLine& line) {
    return pointer(line, false, true);
}

std::string ScenarioRunner::type(const ScenarioLine& line) {
    _backend->typeText(line.text);
    return "";
}

std::string ScenarioRunner::accel(const ScenarioLine& line) {
    if (!injectable().empty())
        return injectable();
    // One tick per reading, so the app gets to see each value before the next replaces it. Three
    // readings take 48 ms of the app's time.
    for (double z : line.numbers) {
        _accelerometer->pushZ(z);
        tick();
    }
    return "";
}

std::string ScenarioRunner::socialLogin(const ScenarioLine& line) {
    using Outcome = platform::ScriptedSocialExtension::LoginOutcome;
    // This only sets the answer in advance; the app has to ask for the login itself. The reader
    // let in three words, so what is neither ok nor cancel is fail.
    _social->scriptLogin(line.key == "ok"       ? Outcome::OK
                         : line.key == "cancel" ? Outcome::CANCEL
                                                : Outcome::FAIL);
    return "";
}

std::string ScenarioRunner::socialDialog(const ScenarioLine& line) {
    using Outcome = platform::ScriptedSocialExtension::DialogOutcome;
    // The words are the login's, but they map to the dialog's own outcomes: ok is FINISHED and
    // cancel is CANCELED.
    _social->scriptDialog(line.key == "ok"       ? Outcome::FINISHED
                          : line.key == "cancel" ? Outcome::CANCELED
                                                 : Outcome::FAILED);
    return "";
}

std::string ScenarioRunner::socialProfile(const ScenarioLine& line) {
    if (line.flag)
        _social->scriptProfileFailure();
    else
        _social->scriptProfile(line.json);
    return "";
}

// Finds the point to press for a path and writes it to `x` and `y`, which stay as they were on
// failure. The tests go from the general to the particular, so the message tells apart a path that
// matches nothing, a hidden object, one that draws nothing and one that lies outside the screen.
std::string ScenarioRunner::pointAt(const std::string& path, double& x, double& y) {
    auto object = find(path, true);
    if (!object)
        return find(path, false) ? "\"" + path + "\" is not visible" : "nothing matches \"" + path + "\"";
    if (object->getBounds(&_backend->root()).isEmpty())
        return "\"" + path + "\" draws nothing to press on";
    // A user presses what they see: the middle of the part on the stage, inside the masks of the
    // lists and panels around it, which for a long list is not the middle of the whole.
    platform::Rect shown = Q3VX_FocusOrder::shownArea(_backend->root(), *object);
    if (shown.isEmpty())
        return "\"" + path + "\" is outside the screen";
    // For a list 1000 units tall of which a panel shows 200, starting at y = 50, the point is at y
    // = 150 and not at the middle of all 1000.
    x = shown.x + shown.width / 2;
    y = shown.y + shown.height / 2;
    return "";
}

// Shared by tap, press and release. A press leaves the pointer down for later lines, and a release
// works out its point afresh from its own path, so the two may name different objects.
std::string ScenarioRunner::pointer(const ScenarioLine& line, bool down, bool up) {
    double x = 0, y = 0;
    std::string problem = pointAt(line.path, x, y);
    if (!problem.empty())
        return problem;
    // The offset is added after the visibility tests, so the point may fall outside the object.
    // Without an offset `numbers` is empty and the centre is used.
    if (line.numbers.size() == 2) {
        x += line.numbers[0];
        y += line.numbers[1];
    }
    // Moving first puts the pointer over the object before the button goes down, as a real mouse
    // would.
    _backend->pointerMove(x, y);
    if (down)
        _backend->pointerDown(x, y);
    if (up)
        _backend->pointerUp(x, y);
    return "";
}

std::string ScenarioRunner::drag(const ScenarioLine& line) {
    double x = 0, y = 0;
    std::string problem = pointAt(line.path, x, y);
    if (!problem.empty())
        return problem;
    const double dx = line.numbers[0], dy = line.numbers[1];
    const auto duration = static_cast<std::int64_t>(line.numbers[2]);
    _backend->pointerMove(x, y);
    _backend->pointerDown(x, y);
    const std::int64_t start = _backend->now();
    // A duration of 0 skips the loop, and with it the division by `duration` below; the pointer
    // then jumps straight to the end.
    while (_backend->now() - start < duration) {
        _backend->step();
        // The share of the way done: with DX 100 and 200 ms, after 50 ms it is 0.25 and the
        // pointer has moved 25. The last step may pass the end, so the share is held at 1.
        double done = std::min(1.0, double(_backend->now() - start) / double(duration));
        _backend->pointerMove(x + dx * done, y + dy * done);
    }
    // Ends on the exact target, also when the loop did not run.
    _backend->pointerMove(x + dx, y + dy);
    _backend->pointerUp(x + dx, y + dy);
    return "";
}

std::string ScenarioRunner::wheel(const ScenarioLine& line) {
    double x = 0, y = 0;
    std::string problem = pointAt(line.path, x, y);
    if (!problem.empty())
        return problem;
    _backend->pointerMove(x, y);
    _backend->wheel(x, y, static_cast<int>(line.numbers[0]));
    return "";
}

namespace {
// Takes `prefix` off the front of `name` (leaving a key after it), setting `held`.
bool takePrefix(std::string& name, std::string_view prefix, bool& held) {
    // The prefix must leave something after it: "SHIFT+" alone is not taken, stays whole and is
    // reported as an unknown key.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    name.erase(0, prefix.size());
    held = true;
    return true;
}
}  // namespace

std::string ScenarioRunner::key(const ScenarioLine& line) {
    // Modifiers held with the key come first, each with a "+": SHIFT+TAB, CTRL+Q.
    std::string name = line.key;
    bool ctrl = false, shift = false, alt = false;
    // The modifiers may come in any order. Each pass takes one off the front, so "CTRL+SHIFT+TAB"
    // needs two passes and leaves "TAB"; the loop stops when no prefix is left.
    while (takePrefix(name, "SHIFT+", shift) || takePrefix(name, "CTRL+", ctrl) ||
           takePrefix(name, "ALT+", alt)) {
    }
    const bool modified = ctrl || shift || alt;
    // The device keys go by a route of their own. With a modifier held they are looked up in the
    // table below like other names.
    if (!modified && (name == "BACK" || name == "MENU")) {
        _backend->deviceKey(name == "BACK" ? platform::Application::KEY_BACK
                                           : platform::Application::KEY_MENU);
        return "";
    }
    // Escape also has its own route on the backend, but only when no modifier is held.
    if (!modified && (name == "ESCAPE" || name == "KEY_ESCAPE")) {
        _backend->escapeKey();
        return "";
    }
    static const std::map<std::string, std::uint32_t> KEYS = {
#include "app/scenario/ScenarioKeys.inc"
    };
    // Tries the name as written, then with KEY_ in front, so ENTER and KEY_ENTER both reach the
    // same key.
    auto found = KEYS.find(name);
    if (found == KEYS.end())
        found = KEYS.find("KEY_" + name);
    if (found == KEYS.end())
        return "unknown key \"" + line.key +
               "\" (BACK, MENU, ESCAPE, ENTER, TAB, BACKSPACE or a Q3VX_KeyCodes name, after SHIFT+, "
               "CTRL+ or ALT+ for a key held with them)";
    std::uint32_t code = found->second;
    // Keys that stand for a character carry it, as a keyboard would send them.
    unsigned charCode = 0;
    // For these four keys the key code is also the character's code, so it can be passed on as it
    // is.
    if (code == Q3VX_KeyCodes::KEY_ENTER || code == Q3VX_KeyCodes::KEY_TAB ||
        code == Q3VX_KeyCodes::KEY_BACKSPACE || code == Q3VX_KeyCodes::KEY_SPACE)
        charCode = code;
    // With CTRL or ALT held the key is a shortcut and types nothing. SHIFT+TAB keeps its
    // character, CTRL+TAB sends 0.
    if (ctrl || alt)
        charCode = 0;
    _backend->pressKey(code, charCode, ctrl, shift, alt);
    return "";
}

// Replays a recording at the times it was made with. The path is tried as written first, then in
// the script's folder; if neither exists it stays as written, and loading it gives the error.
std::string ScenarioRunner::accelFile(const ScenarioLine& line) {
    fs::path path = line.text;
    std::error_code error;
    if (path.is_relative() && !_scriptDir.empty() && !fs::exists(path, error) &&
        fs::exists(_scriptDir / path, error))
        path = _scriptDir / path;
    if (!injectable().empty())
        return injectable();
    platform::AccelerometerRecording recording;
    if (!recording.load(path.string()))
        return "cannot replay " + path.string() + ": " + recording.error();
    const std::int64_t start = _backend->now();
    for (const auto& reading : recording.readings()) {
        // Advances to the reading's time counted from `start`, and not by the gap since the last
        // reading, so differences do not add up. With start 1000 and a reading at 40, the clock
        // goes to 1040 from wherever it stands.
        _backend->advance(start + reading.timeMs - _backend->now());
        _accelerometer->push(reading.x, reading.y, reading.z);
    }
    // The last reading is pushed after the clock has stopped, so one more tick lets the app act on
    // it.
    tick();
    return "";
}

// Waits until no transfer is running and no posted result is left to run. The limit is in real
// time, because transfers do not follow the app's clock.
std::string ScenarioRunner::settle(const ScenarioLine&) {
    platform::HttpClient& http = platform::HttpClient::instance();
    platform::Scheduler& scheduler = platform::Scheduler::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SETTLE_LIMIT_MS);
    while (true) {
        scheduler.runDue();
        // Both have to be zero: a finished transfer may still have a result posted that has not
        // run yet.
        if (http.inFlight() == 0 && scheduler.pendingPosts() == 0)
            break;
        // Tested after the check for completion, so work that ends just at the limit still passes.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::to_string(http.inFlight()) + " transfer(s) still in flight after " +
                   std::to_string(SETTLE_LIMIT_MS / 1000) + " s";
        // A short real sleep, so that the loop does not keep a processor busy while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What arrived may have started timers or changes: let one tick run them.
    tick();
    return "";
}

std::string ScenarioRunner::expectState(const ScenarioLine& line) {
    const std::string& name = line.text;
    const auto& state = _main->gameLoop()->currentState();
    // typeid on the object, not on the pointer, gives the class of the actual state. The readable
    // name includes any namespace, so the script has to write it in full.
    std::string actual = state ? demangle(typeid(*state).name()) : "(none)";
    if (actual == name)
        return "";
    return "expected state " + name + ", got " + actual;
}

// A hidden field can be checked too, but find() prefers a visible match. The texts have to be
// equal, with case and blanks counted.
std::string ScenarioRunner::expectText(const ScenarioLine& line) {
    auto object = find(line.path, false);
    if (!object)
        return "nothing matches \"" + line.path + "\"";
    auto field = std::dynamic_pointer_cast<platform::TextField>(object);
    if (!field)
        return "\"" + line.path + "\" is not a text field";
    if (field->text() == line.text)
        return "";
    return "expected text \"" + line.text + "\", got \"" + field->text() + "\"";
}

std::string ScenarioRunner::expectVisible(const ScenarioLine& line) {
    // Hidden objects are included, or an expected false could never be checked. As a visible match
    // is preferred, false holds when none of the matches is in sight. A path that matches nothing
    // fails either way, unlike in expectAbsent.
    auto object = find(line.path, false);
    if (!object)
        return "nothing matches \"" + line.path + "\"";
    bool visible = object->isVisibleInTree();
    if (visible == line.flag)
        return "";
    return std::string("expected \"") + line.path + "\" to be " + (line.flag ? "visible" : "invisible") +
           ", it is " + (visible ? "visible" : "invisible");
}

std::string ScenarioRunner::expectStore(const ScenarioLine& line) {
    auto stored = _store->get(line.key);
    // An absent key counts as JSON null, so `expect store KEY null` holds for a key that is absent
    // as well as for one that stores null. The message below does tell the two apart.
    nlohmann::json actual = stored ? *stored : nlohmann::json();
    if (sameJson(actual, line.json))
        return "";
    return "expected " + line.key + " = " + line.json.dump() + ", got " +
           (stored ? actual.dump() : "(absent)");
}

std::string ScenarioRunner::expectLog(const ScenarioLine& line) {
    const std::string& text = line.text;
    // Looks through all the messages the console holds, so one logged long before this line counts
    // as well. The second test lets the text run from the origin into the message, as in
    // "ShareOutcome The feed dialog failed".
    for (const auto& message : Q3VX_Console::messages())
        if (message.message().find(text) != std::string::npos ||
            (message.origin() + " " + message.message()).find(text) != std::string::npos)
            return "";
    return "no log message contains \"" + text + "\"";
}

std::string ScenarioRunner::expectFrame(const ScenarioLine& line) {
    auto object = find(line.path, false);
    if (!object)
        return "nothing matches \"" + line.path + "\"";
    auto clip = std::dynamic_pointer_cast<platform::Clip>(object);
    if (!clip)
        return "\"" + line.path + "\" is not a clip with frames";
    // The reader allows whole numbers from 1 to MAX_COUNT, so the cast to int is exact.
    const int expected = static_cast<int>(line.numbers[0]);
    if (clip->currentFrame() == expected)
        return "";
    return "expected frame " + std::to_string(expected) + " of \"" + line.path + "\", it shows frame " +
           std::to_string(clip->currentFrame()) + " of " + std::to_string(clip->totalFrames());
}

std::string ScenarioRunner::expectX(const ScenarioLine& line) {
    return expectPosition(line, true);
}

std::string ScenarioRunner::expectY(const ScenarioLine& line) {
    return expectPosition(line, false);
}

std::string ScenarioRunner::expectPosition(const ScenarioLine& line, bool horizontal) {
    // Positions are laid out in design units; half a unit absorbs eased and scaled arithmetic.
    constexpr double TOLERANCE = 0.5;
    auto object = find(line.path, false);
    if (!object)
        return "nothing matches \"" + line.path + "\"";
    const double actual = horizontal ? object->x() : object->y();
    // The bounds are included: an expected 100 accepts 99.5 to 100.5.
    if (std::fabs(actual - line.numbers[0]) <= TOLERANCE)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "expected %s = %g, got %g", horizontal ? "x" : "y", line.numbers[0],
                  actual);
    return text;
}

std::string ScenarioRunner::expectAbsent(const ScenarioLine& line) {
    // Absent means not in sight: an object that exists but is hidden passes, and so does a path
    // that matches nothing.
    if (!find(line.path, true))
        return "";
    return "\"" + line.path + "\" is visible";
}

std::string ScenarioRunner::expectCount(const ScenarioLine& line) {
    // Counts the visible matches alone, so hidden copies do not disturb the number.
    const std::size_t actual = PathFinder(&_backend->root()).findAll(line.path, true).size();
    const auto expected = static_cast<std::size_t>(line.numbers[0]);
    if (actual == expected)
        return "";
    return "expected " + std::to_string(expected) + " visible object(s) matching \"" + line.path +
           "\", got " + std::to_string(actual);
}

std::string ScenarioRunner::expectPosted(const ScenarioLine& line) {
    const bool twitter = line.key == "twitter";
    // Looks at the latest call to that network; an earlier post with the right text does not
    // count.
    const auto* call = _social->lastCall(twitter ? "openTwitterComposer" : "openFeedDialog");
    if (!call)
        return "nothing was posted to " + line.key;
    // The tweet's text is the composer's first argument; the feed dialog's share text its second.
    const std::string& posted = call->arguments.at(twitter ? 0 : 1);
    if (posted == line.text)
        return "";
    return "expected the post \"" + line.text + "\" on " + line.key + ", got \"" + posted + "\"";
}

std::string ScenarioRunner::saveTwitterImage() {
    auto image = _social->lastTwitterImage();
    // The pointers are compared, so the same picture is written once although this runs after each
    // line. Without a shots folder in the settings nothing is written, even though screenshots
    // then have a default folder.
    if (!image || image == _savedTwitterImage || _settings.shotsDir.empty())
        return "";
    _savedTwitterImage = image;
    std::error_code error;
    fs::create_directories(_shotsDir, error);
    std::string path = (fs::path(_shotsDir) / TWITTER_IMAGE).string();
    if (!image->savePng(path))
        return "cannot write " + path;
    std::printf("%s\n", path.c_str());
    return "";
}

std::string ScenarioRunner::screenshot(const ScenarioLine& line) {
    std::error_code error;
    // An error here is not reported by itself: if the folder cannot be made, the write below fails
    // and names the path.
    fs::create_directories(_shotsDir, error);
    std::string path = (fs::path(_shotsDir) / line.text).string();
    if (!_backend->screenshot(path))
        return "cannot write " + path;
    std::printf("%s\n", path.c_str());
    return "";
}
