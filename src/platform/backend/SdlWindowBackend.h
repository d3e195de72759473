#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/SdlDeviceServices.h"
#include "platform/backend/SdlEventRouter.h"
#include "platform/backend/SdlInputServices.h"
#include "platform/backend/SdlPresenter.h"
#include "platform/backend/SdlViewport.h"
#include "platform/backend/WindowFit.h"
#include "platform/settings/Settings.h"

namespace platform {

// The desktop and phone back end: a resizable SDL window showing the design area stretched to
// fill it exactly (each axis on its own, anchored top-left) or letterboxed (SdlViewport). The
// frame is drawn at the pixel size of the area it covers, so text stays sharp on a high-density
// screen; only the area that changed is redrawn and handed to the presenter, and nothing is drawn
// or presented while nothing changed.
//
// How the window is drawn (Settings::Renderer): SOFTWARE writes into the window's own pixel
// buffer (SdlSurfacePresenter), ACCELERATED goes through an SDL renderer and a texture
// (SdlTexturePresenter). AUTO takes the renderer where OpenGL can reach a GPU and software where
// OpenGL would rasterise on the CPU itself, which costs more time and memory than software
// drawing; either falls back to the other when it cannot start. The window opens at the size
// asked for (or at a share of the screen's height), scaled down to fit the screen's usable area
// when it does not (WindowFit), and cannot be made smaller than its minimum size.
//
// The loop runs the scheduler on the real clock: it sleeps until the next timer or frame is due or
// an SDL event arrives, routes the events (SdlEventRouter), then runs one frame (Backend::runFrame).
// Closing the window, the device's Back key (unless cancelled) and quit() end it.
class SdlWindowBackend : public Backend {
public:
    struct Options {
        int width = 360;  // the window, in window coordinates
        int height = 640;
        // Above 0: the window opens this share of the screen's height high instead, in the
        // proportions of width and height.
        double screenShare = 0;
        // The smallest size the user may make the window (0: any), for a screen of 96 dots per
        // inch; grown by the desktop's scale where the window system counts in pixels (X11's
        // Xft.dpi), and never larger than the screen's usable area. The window opens no smaller.
        int minimumWidth = 0;
        int minimumHeight = 0;
        std::string title = "Tornevik";
        // SDL's video driver ("x11", "wayland", "offscreen"...); empty lets SDL choose.
        std::string videoDriver;
        Settings::Renderer renderer = Settings::Renderer::AUTO;
        Settings::Scaling scaling = Settings::Scaling::STRETCH;
        // PHONE opens full screen without decorations, with no minimum size; AUTO does so on a
        // display that looks like a phone's (PhoneScreen), DESKTOP never.
        Settings::Screen screen = Settings::Screen::DESKTOP;
        bool vsync = true;  // for the accelerated renderer
        bool hidden = false;
    };

    // nullptr, with the reason on standard error, when there is no display or nothing to draw with.
    static std::unique_ptr<SdlWindowBackend> create(const Options& options);
    static std::unique_ptr<SdlWindowBackend> create() { return create(Options{}); }
    ~SdlWindowBackend() override;

    // The window can also open in steps, so that the app boots and builds its first screen while
    // SDL's video starts on another thread: prepare() makes the back end with its stage but no
    // window and calls nothing of SDL; startVideo() starts SDL's video for the options' driver, on
    // any one thread while no other thread calls SDL; open() then opens the window on started video,
    // on the thread that runs the loop. Until open() the services call nothing of SDL either (what
    // they are asked is applied when the window opens) and the loop must not run.
    static std::unique_ptr<SdlWindowBackend> prepare(const Options& options);
    // False, with the reason on standard error, when the video does not start.
    static bool startVideo(const Options& options);
    // False, with the reason on standard error and SDL's video stopped again, when the window or
    // its presenter cannot be made.
    bool open();
    bool isOpen() const { return _window != nullptr; }
    // Before open(): runs what is due up to the app's first tick, skipping the wait for it as the
    // loop does on an empty stage, so that the first screen is built; nothing is drawn.
    void tickBeforeWindow();

    int run() override;
    bool step() override;

    DeviceServices& deviceServices() override { return _deviceServices; }
    InputServices& inputServices() override { return _inputServices; }

    const SdlViewport& viewport() const { return _viewport; }
    SdlEventRouter& events() { return _router; }
    SDL_Window* window() const { return _window; }
    // "software", or the SDL render driver drawing the window.
    const char* presenterName() const { return _presenter->name(); }
    // Frames presented so far; the count moves only when something changed on screen.
    std::uint64_t presentedFrames() const { return _presented; }
    // Called once, right after the first frame that shows something of the tree is presented.
    void setFirstFrameListener(std::function<void()> listener) { _firstFrameListener = std::move(listener); }
    // The window's size, in window coordinates, when it was last neither maximised, full screen
    // nor minimised: the size to open at next time.
    WindowFit::Size restoredSize() const { return _restoredSize; }
    // The window was opened full screen for a phone.
    bool phoneScreen() const { return _phoneScreen; }
    // The window's icon: an image with alpha (ARGB32), 64 to 256 pixels square being usual.
    void setIcon(const BitmapData& image);

    // The longest the loop sleeps when nothing is scheduled. Tasks posted from another thread do
    // not wait for it: the scheduler's wake handler pushes an SDL event that ends the sleep.
    static constexpr int MAX_WAIT_MS = 50;
    // How far the clock may jump in all while the stage is still empty: one display frame, the
    // most the app's first tick (set one tick period after its boot) is away.
    static constexpr std::int64_t EMPTY_STAGE_SKIP_US = 1'000'000 / 60 + 1;
    // The most turns tickBeforeWindow() runs to reach the app's first tick.
    static constexpr int TURNS_BEFORE_WINDOW = 4;
    // How long the window stays unchanged before the allocator gives its free memory back.
    static constexpr std::int64_t TRIM_AFTER_STILL_MS = 250;

private:
    explicit SdlWindowBackend(const Options& options);

    // The options with the screen decided (not AUTO) and what a phone's screen changes in them.
    static Options decided(const Options& options);
    // Takes over the window and its presenter made for the decided options, and its minimum size
    // (applyMinimumSize).
    void adopt(SDL_Window* window, std::unique_ptr<SdlPresenter> presenter, const Options& options,
               WindowFit::Size minimum);
    static SDL_Window* openWindow(const Options& options, WindowFit::Size size);
    // Whether the options' screen, or for AUTO the first display, is a phone's.
    static bool isPhone(const Options& options);
    // The size to open at before the desktop's scale is known: the size asked for, or the share of
    // the screen's height, within the screen's usable area.
    static WindowFit::Size firstSize(const Options& options, WindowFit::Size usable);
    // The window's minimum size (Options::minimumWidth; 0 × 0 for none). A window that opened
    // smaller is given it and grown to it at once; otherwise the window system learns it with the
    // first frame (drawFrame), since telling it waits for a reply that the first frame need not.
    static WindowFit::Size applyMinimumSize(SDL_Window* window, const Options& options,
                                            WindowFit::Size usable);
    // The presenter the options ask for; may replace the window (see the class comment).
    static std::unique_ptr<SdlPresenter> makePresenter(SDL_Window*& window, const Options& options,
                                                       WindowFit::Size size);
    // Brings a window the user made smaller than its minimum back to it, where no window manager
    // holds the minimum itself.
    void keepMinimumSize();
    // Scales the window down, should its frame push it off the screen. The window manager tells
    // the frame's size only some time after the window appears, so this runs on the first window
    // events until the size is known.
    void keepFrameOnScreen();
    // Makes the scheduler's post() push an SDL event, which wakes the loop's wait at once.
    void installWakeHandler();
    void handle(const SDL_Event& event);
    // Reads the window's sizes into the viewport, resizes the frame and the window's picture and
    // uploads the whole frame.
    void updateSize();
    // Makes the window's picture the first time; false (and the loop ends) when it cannot be made.
    bool makePicture();
    // While nothing is on the stage yet, the clock skips what the loop would wait for, up to
    // EMPTY_STAGE_SKIP_US in all: the app's first tick, due one tick period after its boot, and
    // whatever is due before it run at once, the whole timeline moving up with them.
    void skipWait();
    // Gives the allocator's free memory back once the window has been still for
    // TRIM_AFTER_STILL_MS, once per still period.
    void trimWhenStill();
    // Hands a pixel rectangle of the frame to the presenter.
    void upload(const Rect& pixels);
    // Renders the damaged area, hands it over and presents it (nothing when nothing changed).
    void drawFrame() override;

    Options _options;
    SDL_Window* _window = nullptr;  // none until open()
    std::unique_ptr<SdlPresenter> _presenter;
    bool _screenBuiltMarked = false;                 // the start's timeline has its "first screen built"
    bool _pictureReady = false;                      // the presenter has a picture of the window's size
    bool _pictureDue = false;                        // the picture is made at the next turn of the loop
    std::int64_t _skipLeftUs = EMPTY_STAGE_SKIP_US;  // what the clock may still skip (skipWait)
    // Memory freed while drawing goes back to the system once nothing was presented for a while.
    std::uint64_t _presentedAtTrim = 0;
    std::int64_t _lastPresentMs = 0;
    bool _trimmed = true;
    SdlViewport _viewport;
    SdlDeviceServices _deviceServices;
    SdlInputServices _inputServices;
    SdlEventRouter _router;
    Uint32 _wakeEvent = 0;  // SDL's user event type that a posted task pushes; 0 when none
    std::shared_ptr<std::atomic<bool>> _wakePending = std::make_shared<std::atomic<bool>>(false);
    bool _presentWhole = true;  // the window lost its picture or has not shown one yet
    bool _uploaded = false;     // frame pixels were handed over since the last present
    std::uint64_t _presented = 0;
    std::function<void()> _firstFrameListener;
    WindowFit::Size _restoredSize;
    WindowFit::Size _minimumSize;  // 0 × 0 when any size will do
    bool _minimumDue = false;      // the window system is told _minimumSize at the first frame
    bool _frameKnown = false;      // the window manager's frame was taken into account
    bool _phoneScreen = false;
    std::size_t _framePixels = 0;  // of the frame as last sized
};

}  // namespace platform
