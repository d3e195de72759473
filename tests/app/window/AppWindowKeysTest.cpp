#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <stdlib.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/Main.h"
#include "app/core/AppLauncher.h"
#include "app/states/StateEntrenarAuto.h"
#include "app/states/StateHistorial.h"
#include "app/states/StateListadoLogros.h"
#include "app/states/StateMenu.h"
#include "app/states/StateMenuEntrenar.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "platform/backend/SdlWindowBackend.h"
#include "platform/display/DisplayRoot.h"
#include "platform/sensors/KeyboardTiltAccelerometer.h"
#include "platform/settings/Settings.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"
#include "support/SdlTestDisplay.h"

namespace {

// The whole app in a real window on a private X server, driven by real key presses and wheel turns
// (xdotool), checked by what the app's screens and focus ring report. The window follows the real
// clock, so every wait is a poll with a generous limit for a loaded machine, never a measured time.
class AppWindowKeysTest : public ::testing::Test {
protected:
    static constexpr int WINDOW_WIDTH = 450;
    static constexpr int WINDOW_HEIGHT = 800;

    void SetUp() override {
        _display = std::make_unique<SdlTestDisplay>(1280, 1024);
        if (!_display->started())
            GTEST_SKIP() << "No window test: " << _display->error();
        ASSERT_EQ(std::system(("setxkbmap -display " + _display->name() + " es").c_str()), 0);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tornevik-window-keys-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _work = pattern;
        _settings.storePath = (_work / "tornevik.db").string();
        _settings.server = "http://127.0.0.1:9";
        _settings.graph = "http://127.0.0.1:9";
        std::string error;
        _store = AppLauncher::openStore(_settings, error);
        ASSERT_NE(_store, nullptr) << error;
        platform::LocalDate::setTodayOverride(*platform::LocalDate::fromYmd(2026, 3, 14));
    }

    void TearDown() override {
        if (_backend && _main)
            _backend->root().removeChild(_main.get());
        _main.reset();
        _backend.reset();
        _store.reset();
        _display.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_work, ignored);
    }

    // Stores a value as a previous run would have, before the app starts.
    void seed(const std::string& key, const std::string& json) {
        ASSERT_TRUE(_store->set(key, nlohmann::json::parse(json)) && _store->flush());
    }

    void open() {
        std::string error;
        ASSERT_TRUE(AppLauncher::installDevices(_settings, error)) << error;
        platform::SdlWindowBackend::Options options;
        options.videoDriver = "x11";
        options.width = WINDOW_WIDTH;
        options.height = WINDOW_HEIGHT;
        options.screen = platform::Settings::Screen::DESKTOP;
        _backend = platform::SdlWindowBackend::create(options);
        ASSERT_NE(_backend, nullptr) << "the window does not open on " << _display->name();
        _main = AppLauncher::boot(_backend->root());
        ASSERT_TRUE(pumpUntil([this] { return inState<StateMenu>(); })) << "the main menu never came";
        settle();
    }

    // Turns the loop until the condition holds; false after 30 s of real time.
    bool pumpUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline || !_backend->step())
                return condition();
        }
        return true;
    }

    // Lets a screen change finish (its slide and the guard against early clicks).
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2600);
        pumpUntil([until] { return std::chrono::steady_clock::now() > until; });
    }

    // Goes straight to a screen (the way there is not what these tests are about) and lets it settle.
    template <class State>
    std::shared_ptr<State> show() {
        _main->gameLoop()->changeState(Q3VX_StateClass::of<State>());
        EXPECT_TRUE(pumpUntil([this] { return inState<State>(); }));
        settle();
        return state<State>();
    }

    template <class State>
    bool inState() const {
        const auto& state = _main->gameLoop()->currentState();
        return state && typeid(*state) == typeid(State);
    }

    template <class State>
    std::shared_ptr<State> state() const {
        return std::dynamic_pointer_cast<State>(_main->gameLoop()->currentState());
    }

    bool key(const std::string& name) { return _display->xdotool({"key", name}); }

    // Wheel steps (X buttons 4 up, 5 down) with the pointer over a point of the design area.
    bool wheel(double designX, double designY, int button, int steps) {
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(_backend->window(), &x, &y);
        SDL_GetWindowSize(_backend->window(), &width, &height);
        // The design area fills the window's height, centred between bars.
        const double scale = double(height) / 1136;
        const int px = x + int(std::lround((width - 640 * scale) / 2 + designX * scale));
        const int py = y + int(std::lround(designY * scale));
        return _display->xdotool({"mousemove", std::to_string(px), std::to_string(py), "click", "--repeat",
                                  std::to_string(steps), std::to_string(button)});
    }

    std::string ringOn() const {
        auto object = Q3VX_FocusChain::getInstance().current();
        return object ? object->name() : "";
    }

    std::unique_ptr<SdlTestDisplay> _display;
    std::filesystem::path _work;
    platform::Settings _settings;
    std::unique_ptr<platform::KeyValueStore> _store;
    std::unique_ptr<platform::SdlWindowBackend> _backend;
    std::shared_ptr<Main> _main;
};

TEST_F(AppWindowKeysTest, TabMovesTheRingAndReturnPressesTheButtonUnderIt) {
    open();
    // The menu button and the logo of the top bar come first, then the hub.
    for (const char* expected : {"btnOpen", "btnLogo", "btnEntrenar"}) {
        ASSERT_TRUE(key("Tab"));
        ASSERT_TRUE(pumpUntil([&] { return ringOn() == expected; })) << "the ring is on " << ringOn();
    }
    ASSERT_TRUE(key("shift+Tab"));
    ASSERT_TRUE(pumpUntil([&] { return ringOn() == "btnLogo"; })) << "the ring is on " << ringOn();
    ASSERT_TRUE(key("Tab"));
    ASSERT_TRUE(pumpUntil([&] { return ringOn() == "btnEntrenar"; }));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(pumpUntil([this] { return inState<StateMenuEntrenar>(); }));
    EXPECT_EQ(ringOn(), "") << "a new screen starts without the ring";
}

TEST_F(AppWindowKeysTest, ArrowsPageKeysAndTheWheelMoveTheAchievementStripByWholeCards) {
    seed("pesoIdeal", "70");
    open();
    auto logros = show<StateListadoLogros>();
    ASSERT_NE(logros, nullptr);
    const double start = logros->strip()->x();
    auto atCard = [&](int card) {
        return logros->nearestCard() == card && std::abs(logros->strip()->x() - (start - card * 500)) < 0.5;
    };
    ASSERT_TRUE(key("Right"));
    EXPECT_TRUE(pumpUntil([&] { return atCard(1); })) << "strip at " << logros->strip()->x();
    ASSERT_TRUE(key("Next"));
    EXPECT_TRUE(pumpUntil([&] { return atCard(2); })) << "strip at " << logros->strip()->x();
    ASSERT_TRUE(key("Prior"));
    EXPECT_TRUE(pumpUntil([&] { return atCard(1); })) << "strip at " << logros->strip()->x();

    // One step of the wheel towards the user moves one card on, and the strip settles on it.
    const platform::Rect strip = logros->strip()->parent()->getBounds(&_backend->root());
    const double overY = std::clamp(strip.y + strip.height / 2, 200.0, 900.0);
    ASSERT_TRUE(wheel(320, overY, 5, 1));
    EXPECT_TRUE(pumpUntil([&] { return atCard(2); })) << "strip at " << logros->strip()->x();
    ASSERT_TRUE(wheel(320, overY, 4, 1));
    EXPECT_TRUE(pumpUntil([&] { return atCard(1); })) << "strip at " << logros->strip()->x();
}

TEST_F(AppWindowKeysTest, TheWheelScrollsTheHistoryList) {
    std::string series = "[";
    for (int day = 1; day <= 12; ++day)
        series += std::string(day > 1 ? ", " : "") + "{\"repeticiones\": " + std::to_string(day + 9) +
                  ", \"tiempo\": 60, \"fecha\": \"2026-03-" + (day < 10 ? "0" : "") + std::to_string(day) +
                  "\", \"msFecha\": 0}";
    seed("controlSeries", series + "]");
    open();
    auto historial = show<StateHistorial>();
    ASSERT_NE(historial, nullptr);
    const double top = historial->list()->y();
    ASSERT_TRUE(wheel(320, 600, 5, 3));
    EXPECT_TRUE(pumpUntil([&] { return historial->list()->y() < top - 100; }))
        << "list at " << historial->list()->y();
    const double scrolled = historial->list()->y();
    ASSERT_TRUE(wheel(320, 600, 4, 10));
    EXPECT_TRUE(pumpUntil([&] { return historial->list()->y() > scrolled; }));
    EXPECT_TRUE(pumpUntil([&] { return std::abs(historial->list()->y() - top) < 0.5; }))
        << "the list stops at its top: " << historial->list()->y();
}

}  // namespace

namespace {

// With the keyboard standing in for the phone, Space is the tilt on the automatic training screen:
// with the ring on GUARDAR, each hold and release of the key is a repetition and presses nothing;
// Return presses GUARDAR and stores the series.
TEST_F(AppWindowKeysTest, SpaceCountsOnTheAutomaticTrainingScreenAndReturnSaves) {
    _settings.sensor = "keyboard";
    open();
    auto tilt =
        std::dynamic_pointer_cast<platform::KeyboardTiltAccelerometer>(platform::Accelerometer::device());
    ASSERT_NE(tilt, nullptr);
    auto training = show<StateEntrenarAuto>();
    ASSERT_NE(training, nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(key("Tab"));
    ASSERT_TRUE(pumpUntil([&] { return ringOn() == "btnGuardar"; })) << "the ring is on " << ringOn();

    // Each hold lasts until the tilt has passed the rise, so that the machine's speed changes nothing.
    auto repetition = [&] {
        EXPECT_TRUE(_display->xdotool({"keydown", "space"}));
        EXPECT_TRUE(pumpUntil([&] { return training->detector().anguloMax(); })) << "the tilt did not rise";
        EXPECT_TRUE(_display->xdotool({"keyup", "space"}));
        EXPECT_TRUE(pumpUntil([&] { return !training->detector().anguloMax() && !tilt->isHeld(); }));
    };
    repetition();  // starts the clock
    repetition();
    repetition();
    EXPECT_EQ(training->repeticiones(), 2);
    EXPECT_TRUE(inState<StateEntrenarAuto>()) << "Space pressed GUARDAR";

    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(pumpUntil([this] { return inState<StateMenu>(); }));
    auto series = _store->get("controlSeries");
    ASSERT_TRUE(series.has_value());
    ASSERT_EQ(series->size(), 1u);
    EXPECT_EQ((*series)[0]["repeticiones"], 2);
}

}  // namespace
