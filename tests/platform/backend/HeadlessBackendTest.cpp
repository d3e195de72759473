/*
 * Exercises the backend that runs without a window: its clock moves only through step, advance and
 * run, and input is injected by calls. Each test builds its own backend, adds objects or listeners
 * to its root, moves time or sends input, and then looks at the recorded events or pixels. Timers
 * go through the shared Scheduler, which fires them as the backend's clock moves.
 */
#include "platform/backend/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/device/Application.h"
#include "platform/display/Shape.h"
#include "platform/render/PixelMatch.h"
#include "platform/time/Scheduler.h"

namespace platform {
namespace {

// Makes a yellow box of 200 by 80 with rounded corners, so button(100, 200) covers x 100 to 300
// and y 200 to 280. The tests choose their points from these bounds.
std::shared_ptr<DisplayContainer> button(double x, double y) {
    auto box = std::make_shared<DisplayContainer>();
    box->graphics().beginFill(0xCEDE00);
    box->graphics().drawRoundRect(0, 0, 200, 80, 48);
    box->setPosition(x, y);
    return box;
}

TEST(HeadlessBackendTest, ScreenshotWritesThePngOfTheCurrentTree) {
    HeadlessBackend backend;
    EXPECT_EQ(Backend::current(), &backend);
    backend.root().addChild(button(100, 200));
    std::string path = (std::filesystem::temp_directory_path() / "headless-shot.png").string();
    ASSERT_TRUE(backend.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    auto image = BitmapData::decode(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 640);
    EXPECT_EQ(image->height(), 1136);
    // This is the exact centre of the button: 100 + 200 / 2 and 200 + 80 / 2.
    EXPECT_TRUE(test::pixelNear(*image, 200, 240, 0xFFCEDE00));
    EXPECT_TRUE(test::pixelNear(*image, 101, 201, 0xFF000000));  // outside the rounded corner
    // A file that cannot be created is reported by the return value.
    EXPECT_FALSE(backend.screenshot("/nonexistent-dir/shot.png"));
}

TEST(HeadlessBackendTest, TimeMovesOnlyWhenAdvancedAndStepsKeepSixtyFramesASecond) {
    HeadlessBackend backend;
    std::vector<std::int64_t> fired;
    Scheduler::instance().setTimeout(250, [&] { fired.push_back(backend.now()); });
    int frames = 0;
    Scheduler::instance().addFrameListener([&](std::int64_t) { ++frames; });
    EXPECT_TRUE(fired.empty());
    // A sixtieth of a second is not a whole number of milliseconds: fixed steps of 16 would end at
    // 960 and steps of 17 at 1020. The steps must therefore share out the remainder to land on
    // 1000. Fifteen of them make exactly 250, when the timer is due.
    for (int i = 0; i < 60; ++i)
        backend.step();
    EXPECT_EQ(backend.now(), 1000);
    EXPECT_EQ(fired, std::vector<std::int64_t>{250});
    EXPECT_NEAR(frames, 60, 1);
    // A negative advance must leave the clock alone, since time may not run backwards.
    backend.advance(-5);
    EXPECT_EQ(backend.now(), 1000);
}

TEST(HeadlessBackendTest, RunEndsOnQuitOrAtTheLimit) {
    HeadlessBackend backend;
    backend.setRunLimit(500);
    EXPECT_EQ(backend.run(), 0);
    EXPECT_GE(backend.now(), 500);
    // The loop works in whole frames, so it may pass the limit, but by less than 20 ms.
    EXPECT_LT(backend.now(), 520);

    // The clock already stands at 500 or more here, yet the second run must last until this timer.
    // The limit therefore counts from the start of a run and not from zero.
    Scheduler::instance().setTimeout(100, [&] { backend.quit(3); });
    std::int64_t start = backend.now();
    EXPECT_EQ(backend.run(), 3);
    // The timer's 100 ms plus about one frame: quit must end the loop promptly, well before the
    // 500 ms limit.
    EXPECT_LT(backend.now() - start, 120);
}

TEST(HeadlessBackendTest, InjectedTapsReachTheObjectUnderThePointer) {
    HeadlessBackend backend;
    auto target = button(100, 200);
    backend.root().addChild(target);
    std::vector<std::string> seen;
    for (const char* type : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK})
        target->addEventListener(type, [&](Event& e) { seen.push_back(e.type()); });
    EXPECT_TRUE(backend.tap(150, 240));
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
    seen.clear();
    // This point lies right of and below the button, so its listeners must stay silent.
    backend.tap(500, 900);
    EXPECT_TRUE(seen.empty());
    // A coordinate that is not a number is refused and reported as false.
    EXPECT_FALSE(backend.tap(NAN, 240));
}

TEST(HeadlessBackendTest, AScreenChangeUnderARestingPointerMovesTheHover) {
    HeadlessBackend backend;
    // Both buttons cover the same area, so after the swap the resting pointer is over the second
    // one without having moved.
    auto first = button(100, 200), second = button(100, 200);
    std::vector<std::string> seen;
    auto watch = [&](DisplayObject& object, const std::string& name) {
        // The name is captured by copy because the parameter refers to a temporary string that is
        // gone once watch returns; the vector outlives the listeners' use and is captured by
        // reference.
        for (const char* type : {EventType::MOUSE_OVER, EventType::MOUSE_OUT})
            object.addEventListener(type, [&seen, name](Event& e) { seen.push_back(e.type() + "@" + name); });
    };
    watch(*first, "first");
    watch(*second, "second");
    backend.root().addChild(first);
    backend.advance(20);
    EXPECT_TRUE(seen.empty());  // no pointer yet: nothing is hovered
    backend.pointerMove(150, 240);
    // A timer swaps the screens while the pointer rests.
    Scheduler::instance().setTimeout(10, [&] {
        backend.root().removeChild(first.get());
        backend.root().addChild(second);
    });
    // One step is about 17 ms, so the 10 ms timer fires inside it and the hover must be worked out
    // again in that same step.
    backend.step();
    // An object that leaves the tree drops the hover without an out event.
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseOver@first", "mouseOver@second"}));
}

TEST(HeadlessBackendTest, KeysTextAndServicesAreWired) {
    HeadlessBackend backend;
    std::vector<unsigned> keys;
    std::string typed;
    backend.root().addEventListener(EventType::KEY_DOWN,
                                    [&](Event& e) { keys.push_back(static_cast<KeyEvent&>(e).keyCode); });
    backend.root().addEventListener(EventType::TEXT_INPUT,
                                    [&](Event& e) { typed += static_cast<TextEvent&>(e).text; });
    backend.pressKey(65, 'a');
    backend.typeText("ñá");
    EXPECT_EQ(keys, std::vector<unsigned>{65});
    EXPECT_EQ(typed, "ñá");

    // The root must hand out the backend's own services: text put on the clipboard through the
    // root is then readable through memoryInput.
    ASSERT_EQ(backend.root().inputServices(), &backend.inputServices());
    backend.root().inputServices()->setClipboardText("hola");
    EXPECT_EQ(backend.memoryInput().clipboardText(), "hola");

    // The Back key's default action ends the app, and with it the loop.
    EXPECT_TRUE(backend.deviceKey(Application::KEY_BACK));
    EXPECT_TRUE(backend.deviceServices().exitRequested);
    EXPECT_TRUE(backend.quitRequested());
}

}  // namespace
}  // namespace platform
