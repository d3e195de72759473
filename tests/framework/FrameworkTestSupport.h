#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/time/Scheduler.h"

namespace frameworktest {

// Whether the log holds a message with this origin, text and type.
inline bool logged(const std::string& origin, const std::string& message,
                   const std::string& type = Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR) {
    const auto& messages = Q3VX_Console::messages();
    return std::any_of(messages.begin(), messages.end(), [&](const Q3VX_ConsoleMessage& m) {
        return m.origin() == origin && m.message() == message && m.typeMessage() == type;
    });
}

inline std::size_t logCount() {
    return Q3VX_Console::messages().size();
}

// A clip of 40 × 40 with one frame per label, each frame showing a square of its own colour.
inline std::shared_ptr<platform::Clip> makeClip(const std::vector<std::string>& labels) {
    auto timeline = std::make_shared<platform::Timeline>();
    std::uint32_t color = 0x336699;
    for (const auto& label : labels) {
        platform::Timeline::Frame frame;
        if (!label.empty())
            frame.labels.push_back(label);
        platform::Timeline::Placement placement;
        placement.key = "face" + label;
        placement.create = [color] {
            auto shape = std::make_shared<platform::Shape>();
            shape->graphics().beginFill(color);
            shape->graphics().drawRect(0, 0, 40, 40);
            shape->graphics().endFill();
            return shape;
        };
        frame.placements.push_back(placement);
        timeline->frames.push_back(frame);
        color += 0x202020;
    }
    return std::make_shared<platform::Clip>(timeline);
}

class TestMain : public Q3VX_AbstractMain {
public:
    explicit TestMain(std::shared_ptr<Q3VX_AbstractGameLoop> loop)
        : Q3VX_AbstractMain(std::move(loop), 640, 1136) {}
};

// The virtual clock, a display root of the design size and the framework root attached to it, so
// that the stage and both inputs are initialised.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Scheduler::instance().useVirtualClock();
        // As the app does at start: errors do not open the console window over the test's display.
        Q3VX_Console::getInstance().setDebugEnabled(false);
        root = std::make_shared<platform::DisplayRoot>(640, 1136);
    }

    void TearDown() override { platform::Scheduler::instance().reset(); }

    // Attaches a framework root (with the given loop, or a plain 60-tick loop) to the display root.
    void attachMain(std::shared_ptr<Q3VX_AbstractGameLoop> loop = nullptr) {
        if (!loop)
            loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        gameLoop = loop;
        main = std::make_shared<TestMain>(loop);
        root->addChild(main);
    }

    void advance(std::int64_t ms) { platform::Scheduler::instance().advance(ms); }

    std::shared_ptr<platform::DisplayRoot> root;
    std::shared_ptr<TestMain> main;
    std::shared_ptr<Q3VX_AbstractGameLoop> gameLoop;
};

}  // namespace frameworktest
