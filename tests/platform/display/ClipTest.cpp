#include "platform/display/Clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestBox.h"
#include "platform/time/Scheduler.h"

using namespace platform;

namespace {

Timeline::Placement place(const std::string& key, const std::string& name, double x, double y = 0) {
    Timeline::Placement p;
    p.key = key;
    p.name = name;
    p.x = x;
    p.y = y;
    p.create = [] { return test::box(0, 0); };
    return p;
}

// Four frames: "mouse_normal" (bg, tfText), 2 (bg moved, tfText), "mouse_down" (tfText only),
// 4 (bg and tfText again). bg and tfText keep their keys throughout.
std::shared_ptr<const Timeline> buttonTimeline() {
    auto timeline = std::make_shared<Timeline>();
    timeline->frames.resize(4);
    timeline->frames[0].labels = {"mouse_normal"};
    timeline->frames[0].placements = {place("bg", "bg", 0), place("text", "tfText", 5)};
    timeline->frames[1].placements = {place("bg", "bg", 2), place("text", "tfText", 5)};
    timeline->frames[2].labels = {"mouse_down"};
    timeline->frames[2].placements = {place("text", "tfText", 5)};
    timeline->frames[3].placements = {place("bg", "bg", 0), place("text", "tfText", 5)};
    return timeline;
}

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler::instance().reset();
        Scheduler::instance().useVirtualClock();
    }
    void TearDown() override { Scheduler::instance().reset(); }
};

}  // namespace

TEST_F(ClipTest, FramesLabelsAndNavigation) {
    auto clip = std::make_shared<Clip>(buttonTimeline());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->totalFrames(), 4);
    EXPECT_EQ(clip->currentLabel(), "mouse_normal");
    auto labels = clip->currentLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].name, "mouse_down");
    EXPECT_EQ(labels[1].frame, 3);
    EXPECT_TRUE(clip->hasLabel("mouse_down"));
    EXPECT_FALSE(clip->hasLabel("mouse_over"));

    EXPECT_TRUE(clip->gotoAndStop("mouse_down"));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->numChildren(), 1);
    EXPECT_TRUE(clip->nextFrame());
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentLabel(), "mouse_down");  // the nearest label before
    EXPECT_FALSE(clip->nextFrame());
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_TRUE(clip->gotoAndStop(1));
    EXPECT_FALSE(clip->prevFrame());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->numChildren(), 2);
}

TEST_F(ClipTest, BadFramesAndMissingLabelsLeaveTheClipAlone) {
    auto clip = std::make_shared<Clip>(buttonTimeline());
    clip->gotoAndStop(2);
    auto bg = clip->getChildByName("bg");
    for (int frame : {0, -1, 5, 1000})
        EXPECT_FALSE(clip->gotoAndStop(frame)) << frame;
    EXPECT_FALSE(clip->gotoAndPlay(9));
    // A missing label is silent: looks that a clip lacks are asked for routinely.
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(clip->gotoAndStop("mouse_over"));
    EXPECT_FALSE(clip->gotoAndStop(""));
    EXPECT_FALSE(clip->gotoAndPlay("nope"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getChildByName("bg"), bg);
    EXPECT_EQ(clip->frameOfLabel("nope"), -1);

    Clip plain;  // without a timeline: one frame
    EXPECT_EQ(plain.totalFrames(), 1);
    EXPECT_TRUE(plain.gotoAndStop(1));
    EXPECT_FALSE(plain.gotoAndStop(2));
    EXPECT_TRUE(plain.currentLabels().empty());
}

TEST_F(ClipTest, AChildOnBothFramesKeepsItsIdentityAndWhatTheProgramSet) {
    auto clip = std::make_shared<Clip>(buttonTimeline());
    auto text = clip->getChildByName("tfText");
    auto bg = clip->getChildByName("bg");
    ASSERT_TRUE(text && bg);
    text->setAlpha(0.25);  // set by the program
    bg->setY(7);
    auto extra = test::box(0, 0);  // added by code: stays on top across frames
    clip->addChild(extra);

    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("tfText"), text);
    EXPECT_EQ(clip->getChildByName("bg"), bg);
    EXPECT_EQ(text->alpha(), 0.25);
    EXPECT_EQ(bg->x(), 2);  // the artwork moves it on this frame
    EXPECT_EQ(bg->y(), 7);  // the artwork does not change y
    EXPECT_EQ(clip->getChildAt(2), extra);

    // bg is absent on frame 3, so frame 4 makes a new one; tfText lives on.
    clip->gotoAndStop(3);
    EXPECT_EQ(bg->parent(), nullptr);
    clip->gotoAndStop(4);
    EXPECT_NE(clip->getChildByName("bg"), bg);
    EXPECT_EQ(clip->getChildByName("tfText"), text);
    EXPECT_EQ(clip->getChildIndex(clip->getChildByName("bg").get()), 0);
    EXPECT_EQ(clip->getChildAt(2), extra);
}

TEST_F(ClipTest, PlayAdvancesOnDisplayFramesAndLoops) {
    auto clip = std::make_shared<Clip>(buttonTimeline());
    std::vector<int> seen;
    auto watcher =
        Scheduler::instance().addFrameListener([&](std::int64_t) { seen.push_back(clip->currentFrame()); });
    clip->play();
    EXPECT_TRUE(clip->isPlaying());
    Scheduler::instance().advance(1000 * 6 / 60);  // six display frames
    ASSERT_GE(seen.size(), 5u);
    // Each display frame moves one frame on, and the last frame is followed by frame 1.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[i - 1] % 4 + 1) << i;
    clip->stop();
    int stoppedAt = clip->currentFrame();
    Scheduler::instance().advance(100);
    EXPECT_EQ(clip->currentFrame(), stoppedAt);

    Scheduler::instance().removeFrameListener(watcher);
    clip->gotoAndPlay("mouse_down");
    EXPECT_TRUE(clip->isPlaying());
    clip.reset();  // a playing clip that goes away leaves nothing behind
    Scheduler::instance().advance(100);
}
