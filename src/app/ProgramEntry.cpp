// The tornevik program: the app in a window (or headless without a display), a scenario script
// run headless, or an export of the stored user data or its import back.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Main.h"
#include "app/core/AppLauncher.h"
#include "app/core/AppOptionRows.h"
#include "app/core/WindowShape.h"
#include "app/data/AppSettings.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/ui/AppIcon.h"
#include "app/utils/storage/StoreExport.h"
#include "app/utils/storage/StoreImport.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/backend/ComposeCacheFolder.h"
#include "platform/backend/EnvironmentOverride.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SessionBusAddress.h"
#include "platform/debug/StartTrace.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/SettingsLoader.h"
#include "platform/settings/WindowMemory.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Scheduler.h"

#include "platform/backend/SdlWindowBackend.h"

namespace {

// Moments of the headless run (virtual milliseconds) at which a screenshot is written.
constexpr std::int64_t HEADLESS_SHOTS_MS[] = {1000, 3000, 5000};

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A program that starts this one (the start-up benchmarks) learns when the app is on screen, with
// the CPU time of every thread and the peak resident memory until then.
void reportFirstFrame() {
    platform::StartTrace::mark("first frame presented");
    if (!hasEnv("TORNEVIK_REPORT_FIRST_FRAME"))
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("first frame: %.1f ms CPU, %ld kB peak\n", ms(usage.ru_utime) + ms(usage.ru_stime),
                usage.ru_maxrss);
    std::fflush(stdout);
}

// The network waits until the first frame is on screen: loading libcurl and its TLS libraries and
// starting the transfers would otherwise compete with the first frame for the CPU and add their
// memory to it. Requests made before (the banner list, at boot) wait and then go out in order.
void firstFrameShown() {
    reportFirstFrame();
    platform::HttpClient::instance().release();
}

// What the first frame waits for: the network (see above), let go by firstFrameShown(). The
// store's writes are not held: each is on the disk before the app goes on, the intro's first
// count of the day too.
void holdUntilFirstFrame() {
    platform::HttpClient::instance().hold();
}

// Runs `work` in the "C" locale on the calling thread. SDL switches the process's locale for a
// moment while it opens the window, so a thread working meanwhile keeps a locale of its own: a
// number in the artwork or in the font configuration is read the same whatever the user's decimal
// separator.
template <typename Work>
void inNumbersLocale(Work work) {
    locale_t numbers = newlocale(LC_ALL_MASK, "C", locale_t(0));
    locale_t previous = numbers != locale_t(0) ? uselocale(numbers) : locale_t(0);
    work();
    if (numbers != locale_t(0)) {
        uselocale(previous);
        freelocale(numbers);
    }
}

// How SDL's video start on its thread ended, read by the main thread while it goes on: the index
// of the driver whose video started, or -1 when none did.
class VideoStart {
public:
    void finish(int started) {
        _started = started;
        _done.store(true, std::memory_order_release);
    }
    // The start has ended without a driver (false while it is still going on).
    bool failed() const { return _done.load(std::memory_order_acquire) && _started < 0; }
    // After the thread has ended.
    int started() const { return _started; }

private:
    std::atomic<bool> _done{false};
    int _started = -1;
};

bool displayAvailable() {
    return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY");
}

// The video drivers to try, in order, for the displays found, unless the user chose one: SDL would
// otherwise fall back to a driver without a visible window when a display cannot be reached.
// Wayland comes first, where a high-density screen gets the window drawn at its own pixel size
// (through X11 the compositor would enlarge a smaller picture).
std::vector<std::string> videoDrivers() {
    if (hasEnv("SDL_VIDEODRIVER"))
        return {""};
    std::vector<std::string> drivers;
    if (hasEnv("WAYLAND_DISPLAY"))
        drivers.push_back("wayland");
    if (hasEnv("DISPLAY"))
        drivers.push_back("x11");
    return drivers;
}

// Writes the stored user data out; the store is only read.
int runExport(const platform::Settings& settings, const AppOptions& options) {
    const std::string store = AppLauncher::storePath(settings);
    int status = 0;
    // The files written are listed on standard output, unless the JSON itself goes there.
    std::FILE* listing = options.exportJsonFile == StoreExport::STANDARD_OUTPUT ? stderr : stdout;
    auto report = [&status, listing](const StoreExport::Result& result) {
        for (const std::string& file : result.written)
            std::fprintf(listing, "%s\n", file.c_str());
        if (!result.ok) {
            std::fprintf(stderr, "tornevik: %s\n", result.message.c_str());
            status = result.refused ? 2 : 1;
        }
    };
    if (!options.exportCsvDir.empty())
        report(StoreExport::exportCsv(store, options.exportCsvDir));
    if (status == 0 && !options.exportJsonFile.empty())
        report(StoreExport::exportJson(store, options.exportJsonFile));
    return status;
}

// Puts the data of a JSON export into the store, all of it or nothing.
int runImport(const platform::Settings& settings, const AppOptions& options) {
    StoreImport::Result result = StoreImport::importJson(
        options.importJsonFile, AppLauncher::storePath(settings), options.importReplace);
    std::fprintf(result.exitCode() == 0 ? stdout : stderr, "tornevik: %s\n", result.message.c_str());
    return result.exitCode();
}

// Without a window: a few seconds of the app on the virtual clock, with screenshots.
int runHeadless(const platform::Settings& settings) {
    platform::HeadlessBackend backend;
    holdUntilFirstFrame();
    auto main = AppLauncher::boot(backend.root());
    std::string shots = settings.shotsDir.empty() ? "shots" : settings.shotsDir;
    std::error_code error;
    std::filesystem::create_directories(shots, error);
    int status = 0;
    for (std::int64_t at : HEADLESS_SHOTS_MS) {
        backend.advance(at - backend.now());
        std::string path =
            (std::filesystem::path(shots) / ("tornevik-" + std::to_string(at) + "ms.png")).string();
        if (backend.screenshot(path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "tornevik: cannot write %s\n", path.c_str());
            status = 1;
        }
        if (platform::HttpClient::instance().held())
            firstFrameShown();
    }
    backend.root().removeChild(main.get());
    return status;
}

// In a window, sized as the settings ask or else as it was last closed, at first a share of the
// screen's height; never smaller than the size at which every text stays readable. Its size is
// kept for the next start.
int runWindow(const platform::Settings& settings, bool& ran) {
    ran = false;
    platform::SdlWindowBackend::Options options;
    options.width = settings.windowWidth;
    options.height = settings.windowHeight;
    platform::WindowMemory memory;
    if (!settings.windowChosen) {
        if (auto remembered = memory.load()) {
            options.width = remembered->width;
            options.height = remembered->height;
        } else {
            options.width = WindowShape::DESIGN_WIDTH;
            options.height = WindowShape::DESIGN_HEIGHT;
            options.screenShare = WindowShape::FIRST_SCREEN_SHARE;
        }
    }
    const WindowShape::Size minimum = WindowShape::minimum();
    options.minimumWidth = minimum.width;
    options.minimumHeight = minimum.height;
    options.renderer = settings.renderer;
    options.scaling = settings.scaling;
    options.screen = settings.screen;
    // What SDL's video start is given to go faster, unless the user chose otherwise: a session bus
    // address that fails at once where dbus-launch cannot start, and a folder where Xlib keeps its
    // compiled compose table. Made before the threads below start and dropped after they end, while
    // nothing else changes the environment.
    auto sessionBus = std::make_unique<platform::EnvironmentOverride>(platform::SessionBusAddress::VARIABLE,
                                                                      platform::SessionBusAddress::address());
    auto composeCache = std::make_unique<platform::EnvironmentOverride>(
        platform::ComposeCacheFolder::VARIABLE, platform::ComposeCacheFolder::prepared());
    // SDL's video starts on a thread of its own (for the first of the drivers that starts), the
    // longest step of the start. Meanwhile the app's artwork is read on one thread, the font
    // configuration and the fonts are loaded on another, and once both are ready the app boots and
    // builds its first screen here, on the stage of a window back end that opens its window when
    // the video has started. Nothing else calls SDL until then.
    const std::vector<std::string> drivers = videoDrivers();
    VideoStart video;
    std::jthread videoThread([&video, &drivers, options] {
        platform::SdlWindowBackend::Options choice = options;
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            choice.videoDriver = drivers[i];
            if (platform::SdlWindowBackend::startVideo(choice)) {
                video.finish(int(i));
                return;
            }
        }
        video.finish(-1);
    });
    std::jthread artwork([] {
        inNumbersLocale([] {
            platform::ArtworkLibrary::app();
            platform::StartTrace::mark("artwork read");
        });
    });
    std::jthread fonts([] {
        inNumbersLocale([] {
            platform::TextField::loadFontConfiguration();
            platform::StartTrace::mark("font configuration loaded");
            platform::TextField::loadFonts();
            platform::StartTrace::mark("fonts loaded");
        });
    });
    std::unique_ptr<platform::SdlWindowBackend> backend = platform::SdlWindowBackend::prepare(options);
    artwork.join();
    fonts.join();
    platform::StartTrace::mark("artwork ready");
    holdUntilFirstFrame();
    std::shared_ptr<Main> main;
    // Where the video has failed already (no display to reach), the app does not boot for a window
    // it will not get; the headless run boots it.
    if (!video.failed()) {
        // SDL switches the process's locale for a moment while its video starts.
        inNumbersLocale([&backend, &main] {
            main = AppLauncher::boot(backend->root());
            platform::StartTrace::mark("app booted");
            backend->tickBeforeWindow();
        });
    }
    videoThread.join();
    sessionBus.reset();
    composeCache.reset();
    bool opened = main && video.started() >= 0 && backend->open();
    // Another driver is tried where the window could not be made on the one whose video started.
    for (std::size_t i = std::size_t(video.started() + 1);
         main && !opened && video.started() >= 0 && i < drivers.size(); ++i) {
        platform::SdlWindowBackend::Options choice = options;
        choice.videoDriver = drivers[i];
        opened = platform::SdlWindowBackend::startVideo(choice) && backend->open();
    }
    platform::StartTrace::mark("window open");
    if (!opened) {
        if (main)
            backend->root().removeChild(main.get());
        main.reset();
        backend.reset();
        platform::Scheduler::instance().reset();
        return 0;
    }
    ran = true;
    platform::SdlWindowBackend& window = *backend;
    backend->setFirstFrameListener([&window] {
        firstFrameShown();
        // What the first frame does not need comes after it: the window's icon, and the memory the
        // artwork's reading left to its thread's allocator arena, which keeps it unless asked.
        if (auto icon = AppIcon::image())
            window.setIcon(*icon);
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    int status = backend->run();
    backend->root().removeChild(main.get());
    // A phone's full screen says nothing of the size a desktop's window should open at.
    if (!backend->phoneScreen()) {
        platform::WindowFit::Size size = backend->restoredSize();
        memory.save({size.width, size.height});
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    platform::StartTrace::mark("main");
    AppOptions options;
    platform::SettingsLoader::Result parsed =
        platform::SettingsLoader::parse(argc, argv, AppOptionRows::extension(options));
    if (parsed.status == platform::SettingsLoader::Status::ERROR) {
        std::fprintf(stderr, "tornevik: %s\n", parsed.message.c_str());
        return parsed.exitCode();
    }
    if (parsed.status != platform::SettingsLoader::Status::OK) {
        std::printf("%s\n", parsed.message.c_str());
        return parsed.exitCode();
    }
    const platform::Settings& settings = parsed.settings;
    AppSettings::getInstance().setOptions(options);
    if (options.command == AppOptions::Command::EXPORT)
        return runExport(settings, options);
    if (options.command == AppOptions::Command::IMPORT)
        return runImport(settings, options);
    if (!options.scriptFile.empty()) {
        ScenarioRunner runner(settings);
        return runner.runFile(options.scriptFile);
    }

    std::string error;
    if (!AppLauncher::installDevices(settings, error)) {
        std::fprintf(stderr, "tornevik: %s\n", error.c_str());
        return 2;
    }
    int failed = 1;
    std::unique_ptr<platform::KeyValueStore> store = AppLauncher::openStore(settings, error, &failed);
    if (!store) {
        std::fprintf(stderr, "tornevik: %s\n", error.c_str());
        return failed;
    }

    platform::StartTrace::mark("store open");
    int status = 0;
    bool ran = false;
    if (!settings.headless && displayAvailable())
        status = runWindow(settings, ran);
    if (!ran) {
        if (!settings.headless)
            std::printf("No window can be opened: running headless.\n");
        status = runHeadless(settings);
    }
    if (!store->flush()) {
        std::fprintf(stderr, "tornevik: the store could not be written: %s\n", store->lastError().c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}
