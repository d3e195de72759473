#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/SdlWindowBackend.h"
#include "platform/device/Application.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/time/Scheduler.h"
#include "support/SdlTestDisplay.h"

// Last: Xlib defines plain words (None, Status, Bool) as macros.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace platform;

namespace {

// Mesa's OpenGL driver (the accelerated renderer under Xvfb) frees some of its memory only at a
// shutdown of its own that never comes; a process that drew through it is not leak-checked, the
// same code drawing in software is.
bool openGlUsed = false;

}  // namespace

extern "C" int __lsan_is_turned_off() {
    return openGlUsed ? 1 : 0;
}

namespace {

constexpr std::uint32_t BACKGROUND = 0x204080;
constexpr std::uint32_t CORNER = 0xE03020;
constexpr std::uint32_t CLICKED = 0x30C040;

bool nearColour(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -3 || d > 3) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<Shape> rectangle(double x, double y, double width, double height, std::uint32_t colour) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(colour);
    shape->graphics().drawRect(x, y, width, height);
    shape->graphics().endFill();
    return shape;
}

// A real window on a private X server: the whole design area in one colour, its bottom-right
// quarter in another.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        _display = std::make_unique<SdlTestDisplay>(480, 800);
        if (!_display->started()) {
            GTEST_SKIP() << "No window test: " << _display->error();
        }
        // A Spanish keyboard, the one the key names follow.
        ASSERT_EQ(std::system(("setxkbmap -display " + _display->name() + " es").c_str()), 0);
    }

    void TearDown() override {
        _backend.reset();
        _display.reset();
    }

    void open(SdlWindowBackend::Options options) {
        options.videoDriver = "x11";
        _backend = SdlWindowBackend::create(options);
        ASSERT_NE(_backend, nullptr) << "the window does not open on " << _display->name();
        _background = rectangle(0, 0, 640, 1136, BACKGROUND);
        _backend->root().addChild(_background);
        _backend->root().addChild(rectangle(320, 568, 320, 568, CORNER));
        ASSERT_TRUE(
            pumpUntil([this] { return _backend->presentedFrames() > 0 && !_backend->root().hasDamage(); }));
        SDL_GetWindowPosition(_backend->window(), &_windowX, &_windowY);
    }

    // Opens a window asked at one size with a minimum; the size it opened at.
    WindowFit::Size openWithMinimum(WindowFit::Size asked, WindowFit::Size minimum) {
        SdlWindowBackend::Options options;
        options.width = asked.width;
        options.height = asked.height;
        options.minimumWidth = minimum.width;
        options.minimumHeight = minimum.height;
        open(options);
        WindowFit::Size opened;
        if (_backend) {
            SDL_GetWindowSize(_backend->window(), &opened.width, &opened.height);
        }
        return opened;
    }

    // Turns the loop until the condition holds; false after five seconds of real time, which only
    // a broken window or X server takes.
    bool pumpUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline || !_backend->step()) {
                return condition();
            }
        }
        return true;
    }

    // The screen's colour at a point of the window.
    std::uint32_t windowPixel(int x, int y) const {
        return _display->screenPixel(_windowX + x, _windowY + y);
    }

    bool click(int x, int y) {
        return _display->xdotool(
            {"mousemove", std::to_string(_windowX + x), std::to_string(_windowY + y), "click", "1"});
    }

    // Records where the next press lands, in design units.
    void recordPress(Point& pressed) {
        _backend->root().addEventListener(EventType::MOUSE_DOWN, [this, &pressed](Event& event) {
            auto& pointer = static_cast<PointerEvent&>(event);
            pressed = {pointer.stageX, pointer.stageY};
            _background->graphics().clear();
            _background->graphics().beginFill(CLICKED);
            _background->graphics().drawRect(0, 0, 640, 1136);
        });
    }

    std::unique_ptr<SdlTestDisplay> _display;
    std::unique_ptr<SdlWindowBackend> _backend;
    std::shared_ptr<Shape> _background;
    int _windowX = 0, _windowY = 0;
};

// The same checks for both ways of drawing the window.
class SdlWindowSmokeTest : public SdlWindowTest, public ::testing::WithParamInterface<Settings::Renderer> {
protected:
    void SetUp() override {
        SdlWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        SdlWindowBackend::Options options = windowOptions();
        options.renderer = GetParam();
        openGlUsed = GetParam() == Settings::Renderer::ACCELERATED;
        open(options);
    }

    virtual SdlWindowBackend::Options windowOptions() const { return {}; }
};

// A 400 × 300 window that letterboxes the design area.
class SdlLetterboxTest : public SdlWindowSmokeTest {
protected:
    SdlWindowBackend::Options windowOptions() const override {
        SdlWindowBackend::Options options;
        options.width = 400;
        options.height = 300;
        options.scaling = Settings::Scaling::LETTERBOX;
        return options;
    }
};

std::string rendererName(const ::testing::TestParamInfo<Settings::Renderer>& info) {
    return info.param == Settings::Renderer::SOFTWARE ? "software" : "accelerated";
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlWindowSmokeTest,
                         ::testing::Values(Settings::Renderer::SOFTWARE, Settings::Renderer::ACCELERATED),
                         rendererName);
INSTANTIATE_TEST_SUITE_P(Renderers, SdlLetterboxTest,
                         ::testing::Values(Settings::Renderer::SOFTWARE, Settings::Renderer::ACCELERATED),
                         rendererName);

TEST_P(SdlWindowSmokeTest, showsTheStretchedDesignAreaAndDeliversClicksInDesignUnits) {
    // The default 360 × 640 window shows 640 × 1136 design units, each axis stretched on its own.
    EXPECT_TRUE(nearColour(windowPixel(90, 160), BACKGROUND)) << std::hex << windowPixel(90, 160);
    EXPECT_TRUE(nearColour(windowPixel(178, 318), BACKGROUND)) << std::hex << windowPixel(178, 318);
    EXPECT_TRUE(nearColour(windowPixel(182, 322), CORNER)) << std::hex << windowPixel(182, 322);
    EXPECT_TRUE(nearColour(windowPixel(359, 639), CORNER)) << std::hex << windowPixel(359, 639);

    // Nothing changed, nothing is presented again.
    std::uint64_t presented = _backend->presentedFrames();
    for (int i = 0; i < 5; ++i) {
        _backend->step();
    }
    EXPECT_EQ(_backend->presentedFrames(), presented);

    Point pressed{-1, -1};
    recordPress(pressed);
    ASSERT_TRUE(click(90, 160));
    ASSERT_TRUE(pumpUntil([&] { return pressed.x >= 0; })) << "the click did not arrive";
    EXPECT_NEAR(pressed.x, 90 * 640.0 / 360, 1e-6);
    EXPECT_NEAR(pressed.y, 160 * 1136.0 / 640, 1e-6);

    ASSERT_TRUE(pumpUntil([&] { return _backend->presentedFrames() > presented; }));
    EXPECT_TRUE(nearColour(windowPixel(90, 160), CLICKED)) << std::hex << windowPixel(90, 160);
    EXPECT_TRUE(nearColour(windowPixel(300, 500), CORNER)) << std::hex << windowPixel(300, 500);
}

TEST_P(SdlWindowSmokeTest, aTaskPostedFromAnotherThreadWakesTheLoopWithOneEvent) {
    for (int i = 0; i < 3; ++i) {
        _backend->step();
    }
    SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            Scheduler::instance().post([&] { ++ran; });
        }
    });
    worker.join();
    // The wait ends on an event in SDL's queue, not on the loop's longest sleep; a burst of posts
    // queues one.
    SDL_Event events[4];
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
    _backend->step();
    EXPECT_EQ(ran, 20);
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 0);
    // The next post wakes it again.
    Scheduler::instance().post([&] { ++ran; });
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
    _backend->step();
    EXPECT_EQ(ran, 21);
}

TEST_P(SdlWindowSmokeTest, aResizedWindowIsFilledExactly) {
    SDL_SetWindowSize(_backend->window(), 400, 300);
    ASSERT_TRUE(pumpUntil([&] { return _backend->viewport().pixelWidth() == 400; }));
    ASSERT_TRUE(pumpUntil([&] { return !_backend->root().hasDamage(); }));
    _backend->step();
    EXPECT_DOUBLE_EQ(_backend->viewport().scaleX(), 400.0 / 640);
    EXPECT_DOUBLE_EQ(_backend->viewport().scaleY(), 300.0 / 1136);
    EXPECT_TRUE(nearColour(windowPixel(0, 0), BACKGROUND)) << std::hex << windowPixel(0, 0);
    EXPECT_TRUE(nearColour(windowPixel(197, 147), BACKGROUND)) << std::hex << windowPixel(197, 147);
    EXPECT_TRUE(nearColour(windowPixel(203, 153), CORNER)) << std::hex << windowPixel(203, 153);
    // The last pixel of the window still shows the design area: no border, nothing cut off.
    EXPECT_TRUE(nearColour(windowPixel(399, 299), CORNER)) << std::hex << windowPixel(399, 299);
}

TEST_P(SdlWindowSmokeTest, keysTextClipboardAndDeviceServicesWorkAndBackClosesTheWindowUnlessCancelled) {
    std::vector<unsigned> keys;
    std::string typed;
    _backend->root().addEventListener(
        EventType::KEY_DOWN, [&](Event& event) { keys.push_back(static_cast<KeyEvent&>(event).keyCode); });
    _backend->root().addEventListener(EventType::TEXT_INPUT,
                                      [&](Event& event) { typed += static_cast<TextEvent&>(event).text; });
    ASSERT_TRUE(_display->xdotool({"key", "a"}));
    ASSERT_TRUE(pumpUntil([&] { return !keys.empty(); }));
    EXPECT_EQ(keys, std::vector<unsigned>{65});

    // Text arrives while a field holds the keyboard, composed characters included.
    EXPECT_FALSE(SDL_IsTextInputActive());
    _backend->inputServices().showSoftKeyboard(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    ASSERT_TRUE(_display->xdotool({"key", "a", "ntilde", "dead_acute", "e"}));
    ASSERT_TRUE(pumpUntil([&] { return typed == "añé"; })) << "typed \"" << typed << "\"";
    _backend->inputServices().showSoftKeyboard(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The Spanish Ñ key reports 192; the dead accent has no code of its own here.
    EXPECT_EQ(keys, (std::vector<unsigned>{65, 65, 192, 222, 69}));

    _backend->inputServices().setClipboardText("peso: 72,5 kg ñ");
    EXPECT_EQ(_backend->inputServices().clipboardText(), "peso: 72,5 kg ñ");

    // Keep-awake holds the screen saver off, and only while it is asked for.
    _backend->deviceServices().setKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    _backend->deviceServices().setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    unsigned deviceKey = 0;
    auto cancel = Application::instance().addEventListener(EventType::KEY_DOWN, [&](Event& event) {
        deviceKey = static_cast<KeyEvent&>(event).keyCode;
        event.preventDefault();
    });
    ASSERT_TRUE(_display->xdotool({"key", "F1"}));
    ASSERT_TRUE(pumpUntil([&] { return deviceKey == Application::KEY_MENU; }));
    ASSERT_TRUE(_display->xdotool({"key", "Escape"}));
    ASSERT_TRUE(pumpUntil([&] { return deviceKey == Application::KEY_BACK; }));
    for (int i = 0; i < 3; ++i) {
        _backend->step();
    }
    EXPECT_FALSE(_backend->quitRequested()) << "a cancelled Back key closed the window";

    Application::instance().removeEventListener(cancel);
    ASSERT_TRUE(_display->xdotool({"key", "Escape"}));
    ASSERT_TRUE(pumpUntil([&] { return _backend->quitRequested(); })) << "Back did not close the window";
    EXPECT_EQ(_backend->run(), 0);
}

// The window's picture is made at the first turn of the loop, and nothing is presented until the
// stage has content; the first frame then shows all of it.
TEST_F(SdlWindowTest, anEmptyStagePresentsNothingAndTheFirstFrameWithContentShowsItAll) {
    SdlWindowBackend::Options options;
    options.videoDriver = "x11";
    _backend = SdlWindowBackend::create(options);
    ASSERT_NE(_backend, nullptr) << "the window does not open on " << _display->name();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(_backend->step());
    }
    EXPECT_EQ(_backend->presentedFrames(), 0u);
    EXPECT_EQ(_backend->viewport().pixelWidth(), 360);

    _backend->root().addChild(rectangle(0, 0, 640, 1136, BACKGROUND));
    _backend->root().addChild(rectangle(320, 568, 320, 568, CORNER));
    ASSERT_TRUE(
        pumpUntil([this] { return _backend->presentedFrames() > 0 && !_backend->root().hasDamage(); }));
    EXPECT_EQ(_backend->presentedFrames(), 1u);
    SDL_GetWindowPosition(_backend->window(), &_windowX, &_windowY);
    EXPECT_TRUE(nearColour(windowPixel(90, 160), BACKGROUND)) << std::hex << windowPixel(90, 160);
    EXPECT_TRUE(nearColour(windowPixel(359, 639), CORNER)) << std::hex << windowPixel(359, 639);
}

// The window opened in steps, as the program does: SDL's video starts on another thread while the
// stage is built before any window, by a timer that the clock brings forward as the loop would for
// the app's first tick. What the services are asked meanwhile calls nothing of SDL and takes
// effect once the window is open (the keyboard) or shows its first frame (keep-awake); that frame
// shows the whole stage in one present.
TEST_F(SdlWindowTest, aStageBuiltWhileTheVideoStartsElsewhereIsShownWholeInTheFirstFrame) {
    SdlWindowBackend::Options options;
    options.videoDriver = "x11";
    bool started = false;
    std::thread video([&started, options] { started = SdlWindowBackend::startVideo(options); });
    _backend = SdlWindowBackend::prepare(options);
    EXPECT_FALSE(_backend->isOpen());
    Subscription build = Scheduler::instance().after(10, [this] {
        _backend->root().addChild(rectangle(0, 0, 640, 1136, BACKGROUND));
        _backend->root().addChild(rectangle(320, 568, 320, 568, CORNER));
    });
    _backend->tickBeforeWindow();
    EXPECT_FALSE(_backend->root().getBounds(&_backend->root()).isEmpty()) << "the stage was not built";
    Application::instance().services().setKeepAwake(true);
    // The last wish counts; SDL's own default after its start is to take typed text.
    _backend->root().inputServices()->showSoftKeyboard(true);
    _backend->root().inputServices()->showSoftKeyboard(false);
    EXPECT_EQ(_backend->step(), false) << "the loop ran without a window";
    video.join();
    ASSERT_TRUE(started) << "the video does not start on " << _display->name();

    ASSERT_TRUE(_backend->open());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    ASSERT_TRUE(pumpUntil([this] { return _backend->presentedFrames() > 0; }));
    EXPECT_EQ(_backend->presentedFrames(), 1u);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_GetWindowPosition(_backend->window(), &_windowX, &_windowY);
    EXPECT_TRUE(nearColour(windowPixel(90, 160), BACKGROUND)) << std::hex << windowPixel(90, 160);
    EXPECT_TRUE(nearColour(windowPixel(359, 639), CORNER)) << std::hex << windowPixel(359, 639);
}

// Under Xvfb OpenGL can only rasterise on the CPU, so the automatic choice draws without it.
TEST_F(SdlWindowTest, theAutomaticChoiceDrawsWithoutTheGpuWhereOpenGlWouldRasteriseInSoftware) {
    open({});
    EXPECT_STREQ(_backend->presenterName(), "software");
    EXPECT_TRUE(nearColour(windowPixel(359, 639), CORNER)) << std::hex << windowPixel(359, 639);
}

TEST_F(SdlWindowTest, aWindowLargerThanTheScreenOpensScaledDownInProportion) {
    SdlWindowBackend::Options options;
    options.width = 1080;
    options.height = 1920;
    open(options);
    int width = 0, height = 0;
    SDL_GetWindowSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 450);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(_backend->restoredSize(), (WindowFit::Size{450, 800}));
    EXPECT_TRUE(nearColour(windowPixel(449, 799), CORNER)) << std::hex << windowPixel(449, 799);

    SDL_SetWindowSize(_backend->window(), 300, 400);
    ASSERT_TRUE(pumpUntil([&] { return _backend->viewport().pixelWidth() == 300; }));
    EXPECT_EQ(_backend->restoredSize(), (WindowFit::Size{300, 400}));
}

// The desktop's font resolution as a desktop's settings daemon publishes it, read by the windows
// that connect afterwards.
void publishDesktopDpi(const std::string& display, int dpi) {
    ::Display* connection = XOpenDisplay(display.c_str());
    ASSERT_NE(connection, nullptr);
    std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(connection, DefaultRootWindow(connection), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    int(resources.size()));
    XCloseDisplay(connection);
}

TEST_F(SdlWindowTest, aFirstWindowOpensAtAShareOfTheScreensHeightInTheGivenProportions) {
    SdlWindowBackend::Options options;
    options.width = 640;
    options.height = 1136;
    options.screenShare = 0.8;
    open(options);
    int width = 0, height = 0;
    SDL_GetWindowSize(_backend->window(), &width, &height);
    EXPECT_EQ(height, 640);  // of the screen's 800
    EXPECT_EQ(width, 361);
}

// The X11 window of the backend, for xdotool and the window manager's hints.
::Window x11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

// The minimum size in the window's size hints, which a window manager reads; -1 × -1 without one.
std::pair<int, int> minimumHint(::Display* connection, SDL_Window* window) {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(connection, x11Window(window), &hints, &supplied) == 0 ||
        !(hints.flags & PMinSize)) {
        return {-1, -1};
    }
    return {hints.min_width, hints.min_height};
}

TEST_F(SdlWindowTest, theWindowOpensAtLeastAtItsMinimumAndComesBackWhenMadeSmaller) {
    ASSERT_EQ(openWithMinimum({200, 300}, {300, 500}), (WindowFit::Size{300, 500}));

    // A window manager learns the minimum from the window's size hints.
    ::Display* connection = XOpenDisplay(_display->name().c_str());
    ASSERT_NE(connection, nullptr);
    const ::Window window = x11Window(_backend->window());
    EXPECT_EQ(minimumHint(connection, _backend->window()), (std::pair<int, int>(300, 500)));

    // Without a window manager nothing holds the hint, so the window itself goes back to it.
    auto xSize = [&] {
        ::Window rootWindow = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(connection, window, &rootWindow, &x, &y, &w, &h, &border, &depth);
        return std::pair<unsigned, unsigned>(w, h);
    };
    ASSERT_TRUE(_display->xdotool({"windowsize", std::to_string(window), "150", "200"}));
    EXPECT_EQ(xSize(), (std::pair<unsigned, unsigned>(150, 200)));
    EXPECT_TRUE(pumpUntil([&] { return xSize() == std::pair<unsigned, unsigned>(300, 500); }));
    EXPECT_TRUE(pumpUntil([&] { return _backend->viewport().pixelWidth() == 300; }));
    EXPECT_EQ(_backend->viewport().pixelHeight(), 500);
    XCloseDisplay(connection);
}

// A window that opens above its minimum keeps its size, and the window system learns the minimum
// by the time its first frame is on screen.
TEST_F(SdlWindowTest, aWindowAboveItsMinimumKeepsItsSizeAndHintsTheMinimumByItsFirstFrame) {
    ASSERT_EQ(openWithMinimum({300, 500}, {200, 300}), (WindowFit::Size{300, 500}));
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 300);
    ::Display* connection = XOpenDisplay(_display->name().c_str());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(minimumHint(connection, _backend->window()), (std::pair<int, int>(200, 300)));
    XCloseDisplay(connection);
}

TEST_F(SdlWindowTest, theMinimumGrowsWithTheDesktopsScaleAndStaysWithinTheScreen) {
    publishDesktopDpi(_display->name(), 192);
    SdlWindowBackend::Options options;
    options.width = 100;
    options.height = 100;
    options.minimumWidth = 200;
    options.minimumHeight = 300;
    open(options);
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 600);
    _backend.reset();

    options.minimumHeight = 500;  // 1000 pixels on the desktop, more than the screen's 800
    open(options);
    SDL_GetWindowMinimumSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 800);
}

TEST_F(SdlWindowTest, aSizeAskedForIsKeptOnAHighDensityDesktop) {
    publishDesktopDpi(_display->name(), 192);
    SdlWindowBackend::Options options;
    options.width = 200;
    options.height = 300;
    open(options);
    int width = 0, height = 0;
    SDL_GetWindowSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 300);
}

TEST_P(SdlLetterboxTest, keepsTheProportionsBetweenBlackBarsAndMapsClicksToTheDesignArea) {
    // The design area is 169 × 300 pixels from x = 115.
    EXPECT_TRUE(nearColour(windowPixel(50, 150), 0x000000)) << std::hex << windowPixel(50, 150);
    EXPECT_TRUE(nearColour(windowPixel(350, 150), 0x000000)) << std::hex << windowPixel(350, 150);
    EXPECT_TRUE(nearColour(windowPixel(120, 10), BACKGROUND)) << std::hex << windowPixel(120, 10);
    EXPECT_TRUE(nearColour(windowPixel(280, 290), CORNER)) << std::hex << windowPixel(280, 290);

    Point pressed{-1, -1};
    recordPress(pressed);
    ASSERT_TRUE(click(157, 75));
    ASSERT_TRUE(pumpUntil([&] { return pressed.x >= 0; })) << "the click did not arrive";
    EXPECT_NEAR(pressed.x, (157 - 115) * 640.0 / 169, 1e-6);
    EXPECT_NEAR(pressed.y, 75 * 1136.0 / 300, 1e-6);
    ASSERT_TRUE(pumpUntil([&] { return !_backend->root().hasDamage(); }));
    _backend->step();
    EXPECT_TRUE(nearColour(windowPixel(120, 10), CLICKED)) << std::hex << windowPixel(120, 10);
    EXPECT_TRUE(nearColour(windowPixel(50, 150), 0x000000)) << std::hex << windowPixel(50, 150);
}

}  // namespace

// A phone's 360 × 720 portrait screen: the window takes it whole, without decorations, and shows
// the design area fitted between bars; forced to be a desktop's, it is an ordinary window.
TEST_F(SdlWindowTest, aSmallPortraitScreenGetsTheWindowFullScreenUnlessADesktopIsAskedFor) {
    _display.reset();
    _display = std::make_unique<SdlTestDisplay>(360, 720);
    ASSERT_TRUE(_display->started()) << _display->error();
    SdlWindowBackend::Options options;
    options.screen = Settings::Screen::AUTO;
    options.minimumWidth = 394;
    options.minimumHeight = 700;
    open(options);
    EXPECT_TRUE(_backend->phoneScreen());
    const Uint32 flags = SDL_GetWindowFlags(_backend->window());
    EXPECT_NE(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(_backend->window(), &width, &height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 720);
    // 640 × 1136 fitted to 360 wide is 640 high: bars of 40 above and below.
    EXPECT_EQ(_backend->viewport().area().y, 40);
    EXPECT_TRUE(nearColour(_display->screenPixel(180, 20), 0x000000))
        << std::hex << _display->screenPixel(180, 20);
    EXPECT_TRUE(nearColour(_display->screenPixel(100, 100), BACKGROUND))
        << std::hex << _display->screenPixel(100, 100);
    EXPECT_TRUE(nearColour(_display->screenPixel(300, 600), CORNER))
        << std::hex << _display->screenPixel(300, 600);
    _backend.reset();

    options.screen = Settings::Screen::DESKTOP;
    options.width = 200;
    options.height = 300;
    open(options);
    EXPECT_FALSE(_backend->phoneScreen());
    EXPECT_EQ(
        SDL_GetWindowFlags(_backend->window()) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS), 0u);
}
