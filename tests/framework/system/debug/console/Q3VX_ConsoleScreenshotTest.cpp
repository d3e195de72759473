// A headless run of the console over a live screen: it logs enough to scroll, filters a type,
// watches a moving object and writes a screenshot of each page into the build folder
// (console-shots/), checking colours at known points of each.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleElementsController.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Log.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Watch.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleMessageWindow.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectWindow.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace {

// A ball that crosses the screen, one unit per tick, and can be watched.
class Ball : public ICommonBehaviour, public IWatchable {
public:
    explicit Ball(std::shared_ptr<platform::Shape> shape) : _shape(std::move(shape)) {}
    void update() override { _shape->setX(_shape->x() + 1); }
    void destroy() override {}
    std::optional<std::string> watchProperty(const std::string& name) const override {
        if (name == "x")
            return std::to_string(static_cast<int>(_shape->x()));
        if (name == "y")
            return std::to_string(static_cast<int>(_shape->y()));
        if (name == "alpha")
            return std::to_string(_shape->alpha()).substr(0, 4);
        return std::nullopt;
    }

private:
    std::shared_ptr<platform::Shape> _shape;
};

struct Rgb {
    int r, g, b;
};
Rgb rgb(std::uint32_t argb) {
    return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
}
bool near(std::uint32_t argb, std::uint32_t expected, int tolerance = 24) {
    Rgb a = rgb(argb), e = rgb(expected);
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
}
// Whether some pixel of the rectangle is close to the colour.
bool anyNear(const platform::BitmapData& frame, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near(frame.getPixel32(x, y), colour, 40))
                return true;
    return false;
}

class ConsoleScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TORNEVIK_BINARY_DIR");
        shots = std::filesystem::path(dir ? dir : ".") / "console-shots";
        std::filesystem::create_directories(shots);
        loop = Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(60);
        main = std::make_shared<frameworktest::TestMain>(loop);
        backend.root().addChild(main);

        // A plain screen under the console, with a ball that moves every tick.
        auto screen = std::make_shared<platform::DisplayContainer>();
        screen->graphics().beginFill(0x1E1F24);
        screen->graphics().drawRect(0, 0, 640, 1136);
        screen->graphics().endFill();
        auto ball = std::make_shared<platform::Shape>();
        ball->graphics().beginFill(0xCEDE00);
        ball->graphics().drawCircle(0, 0, 30);
        ball->graphics().endFill();
        ball->setPosition(80, 980);
        screen->addChild(ball);
        Q3VX_Stage::getInstance().addElement(screen, Q3VX_StageLayerTypes::BACKGROUND, true);
        mover = std::make_shared<Ball>(ball);
        Q3VX_AbstractGameLoop::suscribeElement(mover);
    }

    void TearDown() override { Q3VX_AbstractGameLoop::unsuscribeElement(mover); }

    // Taps the centre of a clip of the console, as a user would.
    void tap(const std::string& path) {
        std::shared_ptr<platform::DisplayContainer> at = console.consoleMC();
        std::size_t start = 0;
        while (true) {
            std::size_t slash = path.find('/', start);
            at = at->getChildAs<platform::DisplayContainer>(path.substr(start, slash - start));
            ASSERT_TRUE(at) << path;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        platform::Rect bounds = at->getBounds(&backend.root());
        backend.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        backend.advance(20);
    }

    const platform::BitmapData& shoot(const std::string& name) {
        EXPECT_TRUE(backend.screenshot((shots / name).string()));
        return backend.renderFrame();
    }

    platform::HeadlessBackend backend;
    Q3VX_Console& console = Q3VX_Console::getInstance();
    std::shared_ptr<Q3VX_AbstractGameLoop> loop;
    std::shared_ptr<frameworktest::TestMain> main;
    std::shared_ptr<Ball> mover;
    std::filesystem::path shots;
};

TEST_F(ConsoleScreenshotTest, OpensLogsFiltersWatchesAndShootsEachPage) {
    console.setDebugEnabled(true);
    const char* types[] = {"Log", "Warning", "Net Output", "Net Input", "Log", "Error", "Framework Error"};
    const char* texts[] = {
        "Screen built in 12 ms", "Key FB_LOGGED_IN is already registered", "GET /tavemo/banners.xml",
        "200 OK, 3 banners",     "Series stored: 24 repetitions",          "Invalid weight '7x'",
        "stage is null"};
    console.setDebugEnabled(false);  // the errors below are logged before the console is asked for
    for (int i = 0; i < 40; ++i)
        console.addLog("Q3VX_Demo::step" + std::to_string(i % 7), texts[i % 7], types[i % 7]);
    console.addLog("StateEntrenamiento::guardar",
                   "A long message that does not fit on one line of the log pane, so it wraps onto the "
                   "second line of its row");
    console.setDebugEnabled(true);

    // Ctrl+Shift+C opens it within one refresh.
    EXPECT_FALSE(console.isShown());
    backend.keyDown(Q3VX_KeyCodes::KEY_CRTL, 0, true);
    backend.keyDown(Q3VX_KeyCodes::KEY_SHIFT, 0, true, true);
    backend.keyDown(Q3VX_KeyCodes::KEY_C, 'C', true, true);
    backend.advance(Q3VX_Console::REFRESH_MS);
    ASSERT_TRUE(console.isShown());
    for (auto key : {Q3VX_KeyCodes::KEY_C, Q3VX_KeyCodes::KEY_SHIFT, Q3VX_KeyCodes::KEY_CRTL})
        backend.keyUp(key);

    // Filter out "Net Output" (slot 3), scroll up two rows.
    tap("mcWindowElements/mcTypes/mcType_3");
    EXPECT_FALSE(Q3VX_Console::messagesTypes()[3]->value());
    tap("mcWindowElements/mcLogTab/mcLogBarButtonUp");
    tap("mcWindowElements/mcLogTab/mcLogBarButtonUp");
    auto* log = console.elementsController()->logPane();
    ASSERT_TRUE(log->msg());
    EXPECT_EQ(log->index(), static_cast<std::int32_t>(log->msg()->size()) - 6 - 2);
    for (const auto& message : *log->msg())
        EXPECT_NE(message.typeMessage(), "Net Output");

    const auto& logShot = shoot("console-log.png");
    // Window at (20, 24): the bar, a light row of the log, the type pane.
    EXPECT_TRUE(near(logShot.getPixel32(300, 36), 0x2A2C33));
    EXPECT_TRUE(near(logShot.getPixel32(432, 112), 0xF4F5F8));
    EXPECT_TRUE(near(logShot.getPixel32(570, 90), 0x2A2C33));
    // Each type in its colour: the rows hold a red error line and a purple warning line.
    EXPECT_TRUE(anyNear(logShot, 40, 108, 440, 342, 0xFF0000));
    EXPECT_TRUE(anyNear(logShot, 40, 108, 440, 342, 0xCC33FF));

    // A row opens its message window.
    tap("mcWindowElements/mcLogTab/mcTextMsg_1");
    ASSERT_EQ(log->msgWindows().size(), 1u);
    const auto& messageShot = shoot("console-message.png");
    EXPECT_TRUE(anyNear(messageShot, 52, 444, 500, 446, 0xCEDE00));
    tap("mcWindowElements/mcLogTab/mcLogBarButtonDown");  // no effect on the window

    // The watch page with the moving ball.
    console.addWatch(mover, "ball", {"x", "y", "alpha", "speed"});
    tap("mcWindowElements/mcWatchTab/mcTabButton");
    tap("mcWindowElements/mcWatchTab/mcWatchVar_0/mcButtonShow");
    auto* watch = console.elementsController()->watchPane();
    ASSERT_EQ(watch->watchVarWindows().size(), 1u);
    const std::string before = watch->watchVarWindows().front()->text();
    backend.advance(500);
    const std::string after = watch->watchVarWindows().front()->text();
    EXPECT_NE(before, after);
    EXPECT_NE(after.find("speed: (no such property)\n"), std::string::npos);
    const auto& watchShot = shoot("console-watch.png");
    EXPECT_TRUE(near(watchShot.getPixel32(300, 36), 0x2A2C33));
    EXPECT_TRUE(anyNear(watchShot, 352, 664, 610, 666, 0xCEDE00));

    // Collapsed to its bar, the game runs on underneath.
    tap("mcColapse");
    const auto& collapsedShot = shoot("console-collapsed.png");
    EXPECT_TRUE(near(collapsedShot.getPixel32(300, 36), 0x2A2C33));
    EXPECT_TRUE(near(collapsedShot.getPixel32(300, 200), 0x1E1F24));
}

}  // namespace
