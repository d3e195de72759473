#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/data/AppSettings.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/core/Q3VX_StateClass.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayRoot.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Scheduler.h"

namespace uitest {

// A headless app frame for the side menu, the dialog and the screens: the stage with its six
// layers on a virtual clock, a loop at 60 ticks, and an in-memory user store.
class UiFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t TICK_MS = 17;

    void SetUp() override {
        // As the app's entry does: logged errors do not open the debug console over the screen.
        Q3VX_Console::getInstance().setDebugEnabled(false);
        _store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        LocalStorage::useStore(_store.get());
        _loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        _main = std::make_shared<Q3VX_AbstractMain>(_loop, 640, 1136);
        _backend.root().addChild(_main);
    }
    void TearDown() override { LocalStorage::resetInstance(); }

    // Asks the loop for the screen and runs the tick that builds it.
    template <class State>
    std::shared_ptr<State> open() {
        _loop->changeState(Q3VX_StateClass::of<State>());
        _backend.advance(TICK_MS);
        return std::dynamic_pointer_cast<State>(_loop->currentState());
    }

    static void useServers(const std::string& server, const std::string& graph) {
        platform::Settings settings;
        settings.server = server;
        settings.graph = graph;
        AppSettings::getInstance().setSettings(settings);
    }

    // Lets the HTTP worker finish in real time (at most 5 s), delivering what arrives; the
    // virtual clock does not move.
    static void settle() {
        platform::HttpClient& http = platform::HttpClient::instance();
        platform::Scheduler& scheduler = platform::Scheduler::instance();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        scheduler.runDue();
        while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            scheduler.waitForWork(20000);
            scheduler.runDue();
        }
    }

    // The centre of an object, in design coordinates.
    platform::Point centre(const platform::DisplayObject& object) {
        platform::Rect bounds = object.getBounds(&_backend.root());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    void tap(const platform::DisplayObject& object) {
        platform::Point p = centre(object);
        _backend.tap(p.x, p.y);
    }

    platform::HeadlessBackend _backend;
    std::unique_ptr<platform::KeyValueStore> _store;
    std::shared_ptr<Q3VX_AbstractGameLoop> _loop;
    std::shared_ptr<Q3VX_AbstractMain> _main;
};

inline bool logContains(const std::string& part) {
    const auto& messages = Q3VX_Console::messages();
    return std::any_of(messages.begin(), messages.end(), [&](const Q3VX_ConsoleMessage& m) {
        return m.message().find(part) != std::string::npos;
    });
}

inline std::string pngBytes(int width, int height, std::uint32_t argb) {
    auto image = platform::BitmapData::create(width, height, false, argb);
    auto bytes = image->encodePng();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace uitest
