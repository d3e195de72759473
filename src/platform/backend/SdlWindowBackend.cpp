#include "platform/backend/SdlWindowBackend.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/device/Application.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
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

SDL_Renderer* makeRenderer(SDL_Window* window, const SdlWindowBackend::Options& options) {
#if defined(__SANITIZE_ADDRESS__)
    // The same holds for some of the OpenGL driver that an accelerated renderer loads.
    __lsan::ScopedDisabler driverAllocations;
#endif
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.renderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    }
    if (options.renderDriver != "software") {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (renderer != nullptr || !options.renderDriver.empty()) {
            return renderer;
        }
    }
    // Software drawing goes straight to the window; SDL would otherwise put the window's own
    // picture on an OpenGL texture, which is what software drawing is chosen to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const Options& options) {
    if (!options.videoDriver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    // The app decides about the screen saver (keep-awake); SDL would otherwise hold it off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The frame matches the window's pixels; should they differ by a rounding, smooth the stretch.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!initVideo()) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (window == nullptr) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = makeRenderer(window, options);
    if (renderer == nullptr) {
        std::fprintf(stderr, "Cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend(window, renderer));
    if (backend->_texture == nullptr) {
        std::fprintf(stderr, "Cannot make the window's texture: %s\n", SDL_GetError());
        return nullptr;
    }
    return backend;
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer)
    : _window(window),
      _sdlRenderer(renderer),
      _viewport(root().stageWidth(), root().stageHeight()),
      _deviceServices([this] { quit(); }),
      _router(root(), Application::instance(), _viewport) {
    Scheduler::instance().useRealClock();
    _router.setKeyListener([](unsigned keyCode, bool down) {
        // On a desktop a held key stands in for the tilt of the phone (when that source is chosen).
        if (auto tilt = std::dynamic_pointer_cast<KeyboardTiltAccelerometer>(Accelerometer::device())) {
            tilt->handleKey(int(keyCode), down);
        }
    });
    // Typed text flows only while a text field asks for the keyboard.
    SDL_StopTextInput();
    updateSize();
    installServices();
    installWakeHandler();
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
    Scheduler::instance().setWakeHandler({});
    // The services die with this object; nobody may reach them afterwards.
    root().setInputServices(nullptr);
    Application::instance().setServices(nullptr);
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    SDL_DestroyRenderer(_sdlRenderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL's process-wide state (its D-Bus connections among it) goes only with SDL_Quit, which
    // must wait until no other part (a sensor, say) still uses SDL.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

void SdlWindowBackend::updateSize() {
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(_window, &width, &height);
    if (SDL_GetRendererOutputSize(_sdlRenderer, &pixelWidth, &pixelHeight) != 0) {
        pixelWidth = width;
        pixelHeight = height;
    }
    if (!_viewport.setWindowSize(width, height, pixelWidth, pixelHeight)) {
        return;  // minimised: keep the frame as it is
    }
    renderer().resize(_viewport.designWidth(), _viewport.designHeight(), _viewport.scaleX(),
                      _viewport.scaleY());
    makeTexture();
    _needsPresent = true;
}

bool SdlWindowBackend::makeTexture() {
    int width = renderer().pixelWidth(), height = renderer().pixelHeight();
    if (_texture != nullptr && width == _textureWidth && height == _textureHeight) {
        return true;
    }
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, which is SDL's ARGB8888.
    _texture =
        SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    _textureWidth = _texture != nullptr ? width : 0;
    _textureHeight = _texture != nullptr ? height : 0;
    if (_texture != nullptr) {
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        // The texture starts undefined; the whole frame must reach it once.
        renderer().renderAll(root());
        upload({0, 0, double(width), double(height)});
    }
    return _texture != nullptr;
}

void SdlWindowBackend::upload(const Rect& pixels) {
    if (_texture == nullptr) {
        return;
    }
    int left = std::clamp(int(std::floor(pixels.left())), 0, _textureWidth);
    int top = std::clamp(int(std::floor(pixels.top())), 0, _textureHeight);
    int right = std::clamp(int(std::ceil(pixels.right())), 0, _textureWidth);
    int bottom = std::clamp(int(std::ceil(pixels.bottom())), 0, _textureHeight);
    if (right <= left || bottom <= top) {
        return;
    }
    auto* surface = static_cast<cairo_surface_t*>(renderer().frame().nativeSurface());
    cairo_surface_flush(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    int sourceStride = cairo_image_surface_get_stride(surface);
    int sourceHeight = cairo_image_surface_get_height(surface);
    int sourceWidth = cairo_image_surface_get_width(surface);
    right = std::min(right, sourceWidth);
    bottom = std::min(bottom, sourceHeight);
    if (source == nullptr || right <= left || bottom <= top) {
        return;
    }
    SDL_Rect area{left, top, right - left, bottom - top};
    void* pixelsOut = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_texture, &area, &pixelsOut, &pitch) != 0) {
        return;
    }
    std::size_t rowBytes = std::size_t(area.w) * 4;
    for (int row = 0; row < area.h; ++row) {
        std::memcpy(static_cast<unsigned char*>(pixelsOut) + std::size_t(row) * pitch,
                    source + std::size_t(top + row) * sourceStride + std::size_t(left) * 4, rowBytes);
    }
    SDL_UnlockTexture(_texture);
}

void SdlWindowBackend::redraw() {
    // A changed tree may have moved something under a resting pointer; the hover's own change of
    // look then lands in this same frame.
    if (root().hasDamage()) {
        root().refreshPointer();
    }
    Rect drawn = renderer().render(root());
    if (!drawn.isEmpty()) {
        upload(drawn);
        _needsPresent = true;
    }
    if (!_needsPresent || _texture == nullptr) {
        return;
    }
    // The back buffer is undefined after a present, so the whole texture is drawn every time;
    // only the upload above is limited to what changed.
    SDL_RenderCopy(_sdlRenderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_sdlRenderer);
    _needsPresent = false;
    ++_presented;
}

void SdlWindowBackend::handle(const SDL_Event& event) {
    if (_wakeEvent != 0 && event.type == _wakeEvent) {
        return;  // it only ended the wait; step() runs the posted tasks
    }
    switch (_router.route(event)) {
        case SdlEventRouter::Outcome::CLOSE:
            quit();
            break;
        case SdlEventRouter::Outcome::RESIZED:
            updateSize();
            break;
        case SdlEventRouter::Outcome::EXPOSED:
            if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                // The texture's content is gone with the device.
                SDL_DestroyTexture(_texture);
                _texture = nullptr;
                makeTexture();
            }
            _needsPresent = true;
            break;
        default:
            break;
    }
}

bool SdlWindowBackend::step() {
    if (quitRequested()) {
        return false;
    }
    Scheduler& scheduler = Scheduler::instance();
    std::int64_t waitUs = std::min<std::int64_t>(scheduler.microsUntilNext(), MAX_WAIT_MS * 1000);
    // Round up, so that the loop does not wake just before a timer and spin.
    std::int64_t waitMs = (waitUs + 999) / 1000;
    if (_needsPresent || root().hasDamage()) {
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
    scheduler.runDue();
    // Every change marks damage, so a redraw request needs nothing beyond the redraw below.
    scheduler.takeRedrawRequest();
    if (!quitRequested()) {
        redraw();
    }
    return !quitRequested();
}

int SdlWindowBackend::run() {
    while (step()) {
    }
    return exitStatus();
}

}  // namespace platform
