#include "platform/backend/SdlWindowBackend.h"

#include <SDL_syswm.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/backend/PhoneScreen.h"
#include "platform/backend/SdlSurfacePresenter.h"
#include "platform/backend/SdlTexturePresenter.h"
#include "platform/debug/StartTrace.h"
#include "platform/device/Application.h"
#include "platform/display/TextScales.h"
#include "platform/sensors/Accelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {

bool initVideo() {
#if defined(__SANITIZE_ADDRESS__)
    // SDL's D-Bus connection keeps buffers that D-Bus frees only at its own shutdown, which SDL
    // never calls; sanitizer builds would report them as leaked after every window run.
    __lsan::ScopedDisabler dbusBuffers;
#endif
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Whether an OpenGL driver could reach a GPU for this window. On a Linux desktop Mesa needs a DRM
// render node and NVIDIA's driver its control device, and on X11 the server must hand out GPU
// buffers (DRI3 or DRI2; NV-GLX for NVIDIA's driver), which Xvfb does not. Without them OpenGL is
// rasterised on the CPU (llvmpipe), as it is when LIBGL_ALWAYS_SOFTWARE asks for it. Elsewhere the
// renderer is asked.
bool gpuReachable(SDL_Window* window) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::strcmp(forced, "0") != 0) {
        return false;
    }
    bool device = access("/dev/nvidiactl", R_OK | W_OK) == 0;
    std::error_code error;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
        device = device || (node.path().filename().string().rfind("renderD", 0) == 0 &&
                            access(node.path().c_str(), R_OK | W_OK) == 0);
    }
    if (!device) {
        return false;
    }
#if defined(TORNEVIK_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        int opcode = 0, event = 0, errorBase = 0;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &errorBase)) {
                return true;
            }
        }
        return false;
    }
#endif
    return true;
#else
    (void)window;
    return true;
#endif
}

// The desktop's scale where the window system counts in pixels: X11's font resolution (Xft.dpi)
// over 96, when it is at least 1.25 (and at most 4, beyond which it is taken for a mistake).
double desktopScale(SDL_Window* window) {
#if defined(TORNEVIK_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        const char* dpi = XGetDefault(info.info.x11.display, "Xft", "dpi");
        double scale = dpi != nullptr ? std::atof(dpi) / 96 : 1;
        return scale >= 1.25 && scale <= 4 ? scale : 1;
    }
#else
    (void)window;
#endif
    return 1;
}

const char* rendererName(Settings::Renderer renderer) {
    return renderer == Settings::Renderer::SOFTWARE ? "software" : "accelerated";
}

// The screen's usable area (without panels and docks), less the window's frame when known.
WindowFit::Size usableArea(int top = 0, int left = 0, int bottom = 0, int right = 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {};
    }
    return {usable.w - left - right, usable.h - top - bottom};
}

}  // namespace

SDL_Window* SdlWindowBackend::openWindow(const Options& options, WindowFit::Size size) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.screen == Settings::Screen::PHONE) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    }
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(size.width, 1), std::max(size.height, 1), flags);
}

bool SdlWindowBackend::isPhone(const Options& options) {
    if (options.screen != Settings::Screen::AUTO) {
        return options.screen == Settings::Screen::PHONE;
    }
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0) {
        return false;
    }
    float horizontalDpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &horizontalDpi, nullptr) != 0) {
        horizontalDpi = 0;
    }
    return PhoneScreen::looksLikePhone(screen.w, screen.h, horizontalDpi);
}

std::unique_ptr<SdlPresenter> SdlWindowBackend::makePresenter(SDL_Window*& window, const Options& options,
                                                              WindowFit::Size size) {
    auto software = [&window]() -> std::unique_ptr<SdlPresenter> {
        return SdlSurfacePresenter::create(window);
    };
    auto accelerated = [&window, &options]() -> std::unique_ptr<SdlPresenter> {
        return SdlTexturePresenter::create(window, options.vsync);
    };
    auto otherwise = [&options](auto make) {
        std::fprintf(stderr, "tornevik: the %s renderer does not start here (%s); drawing otherwise.\n",
                     rendererName(options.renderer), SDL_GetError());
        return make();
    };
    switch (options.renderer) {
        case Settings::Renderer::SOFTWARE:
            if (auto presenter = software()) {
                return presenter;
            }
            return otherwise(accelerated);
        case Settings::Renderer::ACCELERATED:
            if (auto presenter = accelerated()) {
                return presenter;
            }
            return otherwise(software);
        case Settings::Renderer::AUTO:
            break;
    }
    if (gpuReachable(window)) {
        auto gpu = SdlTexturePresenter::create(window, options.vsync);
        if (gpu && !gpu->rasterisesInSoftware()) {
            return gpu;
        }
        if (gpu) {
            // The window was made an OpenGL one; a fresh window is drawn in software. The driver's
            // memory stays with the process, which the cheaper checks above spare it where they can.
            gpu.reset();
            SDL_DestroyWindow(window);
            window = openWindow(options, size);
            if (window == nullptr) {
                return nullptr;
            }
        }
    }
    if (auto presenter = software()) {
        return presenter;
    }
    return accelerated();
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const Options& options) {
    if (!startVideo(options)) {
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> backend = prepare(options);
    if (!backend->open()) {
        return nullptr;
    }
    return backend;
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::prepare(const Options& options) {
    return std::unique_ptr<SdlWindowBackend>(new SdlWindowBackend(options));
}

bool SdlWindowBackend::startVideo(const Options& options) {
    if (!options.videoDriver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    // The app decides about the screen saver (keep-awake); SDL would otherwise hold it off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touches arrive as finger events only; SDL need not make mouse events of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!initVideo()) {
        std::fprintf(stderr, "tornevik: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    StartTrace::mark("SDL video started");
    return true;
}

SdlWindowBackend::Options SdlWindowBackend::decided(const Options& options) {
    Options opened = options;
    opened.screen = isPhone(options) ? Settings::Screen::PHONE : Settings::Screen::DESKTOP;
    if (opened.screen == Settings::Screen::PHONE) {
        // A phone's screen is the window: the design area is fitted whole, and no minimum holds.
        opened.scaling = Settings::Scaling::LETTERBOX;
        opened.minimumWidth = opened.minimumHeight = 0;
        opened.screenShare = 0;
        // Opened at the screen's size already, where a window manager is slow to make it so.
        SDL_Rect screen{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
            opened.width = screen.w;
            opened.height = screen.h;
        }
    }
    return opened;
}

bool SdlWindowBackend::open() {
    if (_window != nullptr) {
        return true;
    }
    const Options options = decided(_options);
    // Asked of the window system once: a question to it waits for all it has still to do.
    const WindowFit::Size usable = usableArea();
    WindowFit::Size size = firstSize(options, usable);
    SDL_Window* window = openWindow(options, size);
    if (window == nullptr) {
        std::fprintf(stderr, "tornevik: cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    StartTrace::mark("window created");
    std::unique_ptr<SdlPresenter> presenter = makePresenter(window, options, size);
    if (!presenter) {
        std::fprintf(stderr, "tornevik: cannot draw in the window: %s\n", SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    StartTrace::mark("presenter made");
    const WindowFit::Size minimum = applyMinimumSize(window, options, usable);
    adopt(window, std::move(presenter), options, minimum);
    StartTrace::mark("window backend ready");
    return true;
}

SdlWindowBackend::SdlWindowBackend(const Options& options)
    // The frame of the window's size comes with its picture (makePicture); until then a frame of
    // one pixel stands in, rather than one of the design's size that nothing would show.
    : Backend(DESIGN_WIDTH, DESIGN_HEIGHT, 1.0 / DESIGN_HEIGHT),
      _options(options),
      _viewport(root().stageWidth(), root().stageHeight(), options.scaling),
      _deviceServices([this] { quit(); }),
      _inputServices(root(), _viewport),
      _router(root(), Application::instance(), _viewport) {
    Scheduler::instance().useRealClock();
    _router.setKeyListener([](unsigned keyCode, bool down) {
        // On a desktop a held key stands in for the tilt of the phone (when that source is chosen).
        Accelerometer::device()->handleKey(int(keyCode), down);
    });
    installServices();
}

void SdlWindowBackend::adopt(SDL_Window* window, std::unique_ptr<SdlPresenter> presenter,
                             const Options& options, WindowFit::Size minimum) {
    _window = window;
    _presenter = std::move(presenter);
    _minimumSize = minimum;
    int minimumWidth = 0, minimumHeight = 0;
    SDL_GetWindowMinimumSize(_window, &minimumWidth, &minimumHeight);
    _minimumDue = minimumWidth != minimum.width || minimumHeight != minimum.height;
    // A phone's screen letterboxes the design area.
    _viewport = SdlViewport(root().stageWidth(), root().stageHeight(), options.scaling);
    _phoneScreen = options.screen == Settings::Screen::PHONE;
    // A full-screen window has no frame to keep on the screen.
    _frameKnown = _phoneScreen;
    // Typed text flows only while a text field asks for the keyboard. Keep-awake takes effect with
    // the first frame (drawFrame): holding the screen saver off costs calls to the X server and the
    // session bus that the first frame need not wait for.
    _inputServices.setWindowOpen();
    SDL_GetWindowSize(_window, &_restoredSize.width, &_restoredSize.height);
    // The window's picture and the frame of its size are made at the first turn of the loop
    // (makePicture), once the app has booted; its first tick follows at once.
    _pictureDue = true;
    installWakeHandler();
    keepFrameOnScreen();
}

void SdlWindowBackend::tickBeforeWindow() {
    if (_window != nullptr) {
        return;
    }
    // What is due at once runs first; the app's first tick is then the next thing due.
    for (int turn = 0; turn < TURNS_BEFORE_WINDOW && root().getBounds(&root()).isEmpty(); ++turn) {
        skipWait();
        if (Scheduler::instance().microsUntilNext() > 0) {
            break;  // nothing due within what the clock may skip
        }
        runFrame(0);
    }
    if (!root().getBounds(&root()).isEmpty()) {
        StartTrace::mark("first screen built");
        _screenBuiltMarked = true;
    }
}

WindowFit::Size SdlWindowBackend::firstSize(const Options& options, WindowFit::Size usable) {
    WindowFit::Size requested{options.width, options.height};
    SDL_Rect screen{0, 0, 0, 0};
    if (options.screenShare > 0 && options.width > 0 && options.height > 0 &&
        SDL_GetDisplayBounds(0, &screen) == 0 && screen.h > 0) {
        const int height = int(std::lround(screen.h * options.screenShare));
        requested = {int(std::lround(double(height) * options.width / options.height)), height};
    }
    return WindowFit::fit(requested, usable);
}

WindowFit::Size SdlWindowBackend::applyMinimumSize(SDL_Window* window, const Options& options,
                                                   WindowFit::Size usable) {
    if (options.minimumWidth <= 0 || options.minimumHeight <= 0) {
        return {0, 0};
    }
    const double scale = desktopScale(window);
    WindowFit::Size minimum = WindowFit::fit(
        {int(std::lround(options.minimumWidth * scale)), int(std::lround(options.minimumHeight * scale))},
        usable);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width < minimum.width || height < minimum.height) {
        SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);
        SDL_SetWindowSize(window, std::max(width, minimum.width), std::max(height, minimum.height));
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return minimum;
}

void SdlWindowBackend::keepMinimumSize() {
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0 ||
        (width >= _minimumSize.width && height >= _minimumSize.height)) {
        return;
    }
    SDL_SetWindowSize(_window, std::max(width, _minimumSize.width), std::max(height, _minimumSize.height));
}

void SdlWindowBackend::keepFrameOnScreen() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (_frameKnown || SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right <= 0) {
        return;
    }
    _frameKnown = true;
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    WindowFit::Size fitted = WindowFit::fit({width, height}, usableArea(top, left, bottom, right));
    if (fitted.width != width || fitted.height != height) {
        // The minimum gives way to the screen: the whole window stays in view.
        if (_minimumSize.width > 0 && _minimumSize.height > 0) {
            _minimumSize = {std::min(_minimumSize.width, fitted.width),
                            std::min(_minimumSize.height, fitted.height)};
            SDL_SetWindowMinimumSize(_window, _minimumSize.width, _minimumSize.height);
            _minimumDue = false;
        }
        SDL_SetWindowSize(_window, fitted.width, fitted.height);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void SdlWindowBackend::installWakeHandler() {
    static const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == Uint32(-1)) {
        return;  // no user events left: the loop's longest sleep bounds the delay instead
    }
    _wakeEvent = wakeEvent;
    // One wake event in the queue is enough however many tasks are posted; the flag is shared with
    // the handler so that a post racing with this object's end touches nothing that died.
    auto pending = _wakePending;
    Scheduler::instance().setWakeHandler([pending] {
        if (pending->exchange(true)) {
            return;
        }
        SDL_Event event{};
        event.type = wakeEvent;
        if (SDL_PushEvent(&event) != 1) {
            pending->store(false);
        }
    });
}

SdlWindowBackend::~SdlWindowBackend() {
    // The services die with this object; nobody may reach them afterwards.
    root().setInputServices(nullptr);
    Application::instance().setServices(nullptr);
    if (_window == nullptr) {
        return;  // never opened: nothing of SDL was started for it
    }
    Scheduler::instance().setWakeHandler({});
    _presenter.reset();
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL's process-wide state (its D-Bus connections among it) goes only with SDL_Quit, which
    // must wait until no other part (a sensor, say) still uses SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

void SdlWindowBackend::setIcon(const BitmapData& image) {
    // SDL takes colours that are not premultiplied, which is what getPixel32 gives.
    std::vector<std::uint32_t> pixels(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            pixels[std::size_t(y) * image.width() + x] = image.getPixel32(x, y);
        }
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width(), image.height(), 32,
                                                           image.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlWindowBackend::updateSize() {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_window, &width, &height);
    if (!_presenter->outputSize(pixelWidth, pixelHeight)) {
        pixelWidth = width;
        pixelHeight = height;
    }
    if (!_viewport.setWindowSize(width, height, pixelWidth, pixelHeight)) {
        return;  // minimised: keep the frame as it is
    }
    const Uint32 notRestored =
        SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    if ((SDL_GetWindowFlags(_window) & notRestored) == 0) {
        _restoredSize = {width, height};
    }
    const SdlViewport::Area& area = _viewport.area();
    _pictureReady = _presenter->resize({area.x, area.y, area.width, area.height});
    // Drawn straight into the window's picture where the presenter allows it: no frame of its own
    // to keep, and nothing to copy at the upload. The picture just made replaces the one the frame
    // may have been drawn into, so the frame is made again in any case.
    Renderer::Target target;
    if (_pictureReady) {
        _presenter->frameTarget(target.pixels, target.stride, target.width, target.height);
    }
    renderer().resize(_viewport.designWidth(), _viewport.designHeight(), _viewport.scaleX(),
                      _viewport.scaleY(), target);
    // The new picture starts black; the whole frame must reach it once. An empty stage (the
    // window just opened) draws black: its picture waits for the first frame with content, which
    // the renderer draws whole after its resize. So does the first picture of a stage built
    // before the window opened: the same turn of the loop draws it, with what its frame moves.
    if (_pictureReady && _presented > 0 && !root().getBounds(&root()).isEmpty()) {
        renderer().renderAll(root());
        upload({0, 0, double(renderer().pixelWidth()), double(renderer().pixelHeight())});
    }
    _presentWhole = true;
    std::size_t framePixels = std::size_t(renderer().pixelWidth()) * renderer().pixelHeight();
#if defined(__GLIBC__)
    // The larger frame's memory went back to the allocator, which keeps it unless asked.
    if (framePixels < _framePixels) {
        malloc_trim(0);
    }
#endif
    _framePixels = framePixels;
}

void SdlWindowBackend::upload(const Rect& pixels) {
    auto* surface = static_cast<cairo_surface_t*>(renderer().frame().nativeSurface());
    cairo_surface_flush(surface);
    FramePixels frame{cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                      cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    int left = std::clamp(int(std::floor(pixels.left())), 0, frame.width);
    int top = std::clamp(int(std::floor(pixels.top())), 0, frame.height);
    int right = std::clamp(int(std::ceil(pixels.right())), 0, frame.width);
    int bottom = std::clamp(int(std::ceil(pixels.bottom())), 0, frame.height);
    if (frame.data == nullptr || right <= left || bottom <= top) {
        return;
    }
    _presenter->upload(frame, {left, top, right - left, bottom - top});
    _uploaded = true;
}

void SdlWindowBackend::drawFrame() {
    if (quitRequested() || _window == nullptr) {
        return;
    }
    // Until something is on the stage (the app's first tick builds its first screen) the window
    // keeps the system's background: presenting the empty design area would cost a whole frame's
    // present just before the first real one.
    if (_presented == 0 && root().getBounds(&root()).isEmpty()) {
        return;
    }
    if (!_screenBuiltMarked) {
        StartTrace::mark("first screen built");
        _screenBuiltMarked = true;
    }
    Rect drawn = renderer().render(root());
    if (_presented == 0) {
        StartTrace::mark("first frame drawn");
    }
    if (!drawn.isEmpty() && _pictureReady) {
        upload(drawn);
    }
    if (!_pictureReady || (!_uploaded && !_presentWhole)) {
        return;
    }
    _presenter->present(_presentWhole);
    _presentWhole = false;
    _uploaded = false;
    ++_presented;
    if (_presented == 1) {
        _deviceServices.setWindowOpen();
        if (_minimumDue) {
            _minimumDue = false;
            SDL_SetWindowMinimumSize(_window, _minimumSize.width, _minimumSize.height);
        }
    }
    if (_firstFrameListener && !root().getBounds(&root()).isEmpty()) {
        std::function<void()> listener = std::move(_firstFrameListener);
        _firstFrameListener = nullptr;
        listener();
    }
}

void SdlWindowBackend::handle(const SDL_Event& event) {
    if (_wakeEvent != 0 && event.type == _wakeEvent) {
        return;  // it only ended the wait; the frame runs the posted tasks
    }
    switch (_router.route(event)) {
        case SdlEventRouter::Outcome::CLOSE:
            quit();
            break;
        case SdlEventRouter::Outcome::RESIZED:
            keepMinimumSize();
            updateSize();
            keepFrameOnScreen();
            break;
        case SdlEventRouter::Outcome::EXPOSED:
            keepFrameOnScreen();
            if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                // The picture's memory is gone with the device.
                _presenter->lost();
                updateSize();
            }
            _presentWhole = true;
            break;
        default:
            break;
    }
}

bool SdlWindowBackend::makePicture() {
    _pictureDue = false;
    updateSize();
    StartTrace::mark("window picture made");
    if (!_pictureReady) {
        std::fprintf(stderr, "tornevik: cannot make the window's picture: %s\n", SDL_GetError());
        quit(1);
    }
    return _pictureReady;
}

void SdlWindowBackend::skipWait() {
    if (_skipLeftUs <= 0 || _presented > 0 || !root().getBounds(&root()).isEmpty()) {
        return;
    }
    _skipLeftUs -= Scheduler::instance().skipToNext(_skipLeftUs);
}

bool SdlWindowBackend::step() {
    if (quitRequested() || _window == nullptr || (_pictureDue && !makePicture())) {
        return false;
    }
    skipWait();
    Scheduler& scheduler = Scheduler::instance();
    std::int64_t waitUs = std::min<std::int64_t>(scheduler.microsUntilNext(), MAX_WAIT_MS * 1000);
    // Round up, so that the loop does not wake just before a timer and spin.
    std::int64_t waitMs = (waitUs + 999) / 1000;
    if (_presentWhole || root().hasDamage()) {
        waitMs = 0;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(waitMs)) != 0) {
        handle(event);
        while (!quitRequested() && SDL_PollEvent(&event) != 0) {
            handle(event);
        }
    }
    // Cleared before the posted tasks run, so that any later post pushes a fresh wake event.
    _wakePending->store(false);
    runFrame(0);
    trimWhenStill();
    return !quitRequested();
}

void SdlWindowBackend::trimWhenStill() {
    const std::int64_t now = Scheduler::instance().now();
    if (_presented != _presentedAtTrim) {
        _presentedAtTrim = _presented;
        _lastPresentMs = now;
        _trimmed = false;
        return;
    }
    if (_trimmed || now - _lastPresentMs < TRIM_AFTER_STILL_MS) {
        return;
    }
    _trimmed = true;
    TextScales::releaseIfMixed();
#if defined(__GLIBC__)
    // What a burst of drawing freed (the pictures of a change of screen, a slide's scratch) stays
    // with the allocator, between pieces still in use, unless it is asked to give it back.
    malloc_trim(0);
#endif
}

int SdlWindowBackend::run() {
    while (step()) {
    }
    return exitStatus();
}

}  // namespace platform
