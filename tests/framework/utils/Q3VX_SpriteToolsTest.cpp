/*
 * Checks how a timeline clip is turned into a sequence of bitmaps, and the smaller tools around it
 * for labels, snapshots and child order. Each timeline frame made here has a square of its own
 * colour, so one pixel tells which frame an entry shows. Comparing bitmap addresses then tells
 * whether an entry was rendered or shares another's bitmap. Labels such as loopIn_ or skipIn_ on
 * the frames decide where bitmaps are reused.
 */
#include "framework/utils/Q3VX_SpriteTools.h"

#include <set>

#include "framework/FrameworkTestSupport.h"
#include "platform/display/BitmapData.h"

using namespace frameworktest;

namespace {

// The colour frame n (from 1) of a timelineClip shows.
std::uint32_t colorOf(int frame) {
    // Opaque, and different for each frame used here: frame 1 is 0xFF336699 and frame 2 is
    // 0xFF5386B9.
    return 0xFF000000u | (0x336699 + 0x202020 * (frame - 1));
}

// A clip of 40 × 40 squares, one frame per label with its own square ("" for no label).
std::shared_ptr<platform::Clip> timelineClip(const std::vector<std::string>& labels) {
    auto timeline = std::make_shared<platform::Timeline>();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        platform::Timeline::Frame frame;
        if (!labels[i].empty())
            frame.labels.push_back(labels[i]);
        platform::Timeline::Placement placement;
        placement.key = "face" + std::to_string(i);
        // The colour is computed now and stored in the function, because the function may run
        // after the loop variable has changed.
        placement.create = [color = colorOf(int(i) + 1)] {
            auto shape = std::make_shared<platform::Shape>();
            shape->graphics().beginFill(color & 0xFFFFFF);
            shape->graphics().drawRect(0, 0, 40, 40);
            return shape;
        };
        frame.placements.push_back(placement);
        timeline->frames.push_back(frame);
    }
    return std::make_shared<platform::Clip>(timeline);
}

// The colour at the middle of an entry's square.
std::uint32_t middle(const Q3VX_StructSecuence& secuence, int n) {
    auto frame = secuence.getFrame(n);
    // The square starts after the margin of 3, so its middle is at 3 + 20 = 23. A missing entry or
    // bitmap gives 0, which equals none of the opaque colours.
    return frame && frame->bData ? frame->bData->getPixel32(23, 23) : 0;
}

std::size_t distinctBitmaps(const Q3VX_StructSecuence& secuence) {
    // Compares addresses and not pixels: entries that share a bitmap count once, and two
    // equal-looking renders count twice.
    std::set<const platform::BitmapData*> seen;
    for (const auto& frame : secuence.frameSecuence())
        seen.insert(frame->bData.get());
    return seen.size();
}

TEST(SpriteToolsTest, PlainTimelineRendersEachFrameWithAThreePixelMargin) {
    auto clip = timelineClip({"", "", ""});
    clip->setPosition(200, 300);  // the snapshot ignores where the clip stands
    auto secuence = Q3VX_SpriteTools::createSecuence(clip);
    ASSERT_EQ(secuence->frameSecuence().size(), 3u);
    EXPECT_EQ(distinctBitmaps(*secuence), 3u);
    for (int n = 1; n <= 3; ++n) {
        auto frame = secuence->getFrame(n);
        // 40 for the square plus 3 on either side. The point (3,3) is where the clip's origin
        // falls inside the bitmap.
        EXPECT_EQ(frame->bData->width(), 46);
        EXPECT_EQ(frame->bData->height(), 46);
        EXPECT_EQ(frame->point, (platform::Point{3, 3}));
        EXPECT_EQ(middle(*secuence, n), colorOf(n)) << n;
        EXPECT_EQ(frame->bData->getPixel32(1, 1) >> 24, 0u) << "the margin is transparent";
    }
    // Rendering plays the clip and leaves it on its last frame. Entries are numbered from 1, so 0
    // and 4 are out of range and give null.
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(secuence->getFrame(0), nullptr);
    EXPECT_EQ(secuence->getFrame(4), nullptr);
}

TEST(SpriteToolsTest, SmartLabelsReuseBitmapsWhereTheArtistMarkedThem) {
    // In "loopIn_a:2" the 2 counts extra rounds: frames 1 to 5 are rendered once and repeated
    // twice, so 15 entries share 5 bitmaps. "reuseLoop_r:7" on frame 5 replays the loop named 7,
    // frames 2 to 4, over frames 5 to 7. Frame 8 is rendered again, which gives 5 bitmaps for 8
    // entries.
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        std::vector<int> framesShown;  // the timeline frame whose look each entry has
        // A hold repeats the entry before its skipIn label: with the label on frame 3, entries 3
        // to 5 all show frame 2. On frame 1 there is nothing before it, so frame 1 itself is
        // rendered and held. "idem_x:1" shows frame 1 again without a new bitmap, leaving 3
        // bitmaps for 4 entries.
        std::size_t bitmaps;
    } cases[] = {
        {"a loop of 5 repeated twice",
         {"loopIn_a:2", "", "", "", "loopOut_a", "", "", "", "", "", "", "", "", "", ""},
         {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5},
         5},
        {"hold from frame 1", {"skipIn_h", "", "", "skipOut_h", ""}, {1, 1, 1, 1, 5}, 2},
        {"hold from a later frame", {"", "", "skipIn_h", "", "skipOut_h", ""}, {1, 2, 2, 2, 2, 6}, 3},
        {"duplicate of an earlier frame, and of a later one",
         {"", "", "idem_x:1", "idem_y:4"},
         {1, 2, 1, 4},
         3},
        {"replay of loop 7",
         {"", "loopIn_7:0", "", "loopOut_7", "reuseLoop_r:7", "", "", ""},
         {1, 2, 3, 4, 2, 3, 4, 8},
         5},
        {"ordinary labels render", {"mouse_over", "mouse_down"}, {1, 2}, 2},
    };
    for (const auto& c : cases) {
        auto secuence = Q3VX_SpriteTools::createSecuence(timelineClip(c.labels));
        ASSERT_EQ(secuence->frameSecuence().size(), c.framesShown.size()) << c.name;
        for (std::size_t i = 0; i < c.framesShown.size(); ++i)
            EXPECT_EQ(middle(*secuence, int(i) + 1), colorOf(c.framesShown[i]))
                << c.name << " entry " << i + 1;
        EXPECT_EQ(distinctBitmaps(*secuence), c.bitmaps) << c.name;
    }
}

TEST(SpriteToolsTest, WithoutSmartLabelsEveryFrameIsRendered) {
    // The last argument turns the labels off, so the loop marks are ignored and the five frames
    // give five separate bitmaps.
    auto secuence =
        Q3VX_SpriteTools::createSecuence(timelineClip({"loopIn_a:2", "loopOut_a", "", "", ""}), 3, false);
    ASSERT_EQ(secuence->frameSecuence().size(), 5u);
    EXPECT_EQ(distinctBitmaps(*secuence), 5u);
    EXPECT_EQ(middle(*secuence, 3), colorOf(3));
}

TEST(SpriteToolsTest, AReuseOfAMissingFrameIsLoggedAndSkipped) {
    // Entries start at 1, so "idem_z:0" refers to nothing and adds no entry. Frame 1 gives entry
    // 1, the hold on frames 2 and 3 gives entries 2 and 3, frame 4 gives none and frame 5 becomes
    // entry 4.
    auto secuence =
        Q3VX_SpriteTools::createSecuence(timelineClip({"", "skipIn_h", "skipOut_h", "idem_z:0", ""}));
    EXPECT_TRUE(logged("Q3VX_StructSecuence::addFrame", "NULL parameter!."));
    // One entry short from the bad reuse on: frame 5 is entry 4.
    ASSERT_EQ(secuence->frameSecuence().size(), 4u);
    EXPECT_EQ(middle(*secuence, 4), colorOf(5));
}

TEST(SpriteToolsTest, NestedClipsPlayAlongAndEndOnTheirFirstFrame) {
    auto nested = timelineClip({"", ""});
    auto timeline = std::make_shared<platform::Timeline>();
    for (int f = 0; f < 4; ++f) {
        platform::Timeline::Frame frame;
        platform::Timeline::Placement placement;
        placement.key = "nested";
        // Hands out the same clip for each frame, so the test can set its frame beforehand and
        // read it afterwards.
        placement.create = [nested] { return nested; };
        frame.placements.push_back(placement);
        timeline->frames.push_back(frame);
    }
    auto clip = std::make_shared<platform::Clip>(timeline);
    // Starts the nested clip on the wrong frame. The first entry must still show its frame 1, so
    // the rendering has to rewind it first.
    nested->gotoAndStop(2);
    auto secuence = Q3VX_SpriteTools::createSecuence(clip);
    ASSERT_EQ(secuence->frameSecuence().size(), 4u);
    // The nested clip has two frames against four outside, so it wraps around and shows 1, 2, 1,
    // 2.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(middle(*secuence, n), colorOf(n % 2 ? 1 : 2)) << n;
    // Entry 4 showed the nested frame 2, so the nested clip is set back after the rendering, while
    // the outer clip stays on its last frame.
    EXPECT_EQ(nested->currentFrame(), 1);
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST(SpriteToolsTest, LabelParserFollowsTheVocabulary) {
    // The command runs up to and including the first underscore, and start is the label without
    // its parameter. Only loop and skip labels get an end. A reuseLoop label builds start and end
    // from its parameter, so 12 gives loopIn_12 and loopOut_12. Numbers are read as whole values,
    // 2.9 as 2, and text that is not a number gives 0. A third part, as in mouse_over_extra, is
    // dropped, and a label without an underscore gives an empty result.
    struct Case {
        std::optional<std::string> label;
        std::string command, start, end;
        std::int32_t id, parameter;
    } cases[] = {
        {std::nullopt, "", "", "", 0, 0},
        {"loopIn_4:3", "loopIn_", "loopIn_4", "loopOut_4", 4, 3},
        {"skipIn_hold", "skipIn_", "skipIn_hold", "skipOut_hold", 0, 0},
        {"reuseLoop_x:12", "reuseLoop_", "loopIn_12", "loopOut_12", 0, 12},
        {"idem_a:2.9", "idem_", "idem_a", "", 0, 2},
        {"idem_a:abc", "idem_", "idem_a", "", 0, 0},
        {"mouse_over_extra", "mouse_", "mouse_over", "", 0, 0},
        {"plain", "", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        auto parsed = Q3VX_SpriteTools::processLabel(c.label);
        const std::string name = c.label.value_or("none");
        EXPECT_EQ(parsed.command, c.command) << name;
        EXPECT_EQ(parsed.start, c.start) << name;
        EXPECT_EQ(parsed.end, c.end) << name;
        EXPECT_EQ(parsed.id, c.id) << name;
        EXPECT_EQ(parsed.parameter, c.parameter) << name;
    }
}

TEST(SpriteToolsTest, SnapshotUsesTheMarginFillAndTheObjectsOwnBounds) {
    auto shape = std::make_shared<platform::Shape>();
    shape->graphics().beginFill(0xCEDE00);
    shape->graphics().drawRect(-10.5, -4, 20, 8);
    // The shape spans -10.5 to 9.5 and -4 to 4. Its origin lands at 5 + 10.5 = 15.5, rounded up to
    // 16, and at 2 + 4 = 6. The size is 20 + 2 * 5 = 30 by 8 + 2 * 2 = 12. With false and a fill
    // colour, the margin is opaque instead of transparent.
    auto frame = Q3VX_SpriteTools::getBitmapFromSource(*shape, platform::Point{5, 2}, false, 0x1E1F24);
    ASSERT_NE(frame->bData, nullptr);
    EXPECT_EQ(frame->point, (platform::Point{16, 6}));
    EXPECT_EQ(frame->bData->width(), 30);
    EXPECT_EQ(frame->bData->height(), 12);
    EXPECT_EQ(frame->bData->getPixel32(1, 1), 0xFF1E1F24u);
    EXPECT_EQ(frame->bData->getPixel32(16, 6), 0xFFCEDE00u);  // the shape's origin
    frame->destroy();
    // A second destroy() must do no harm; the bitmap is already gone after the first.
    frame->destroy();
    EXPECT_EQ(frame->bData, nullptr);
}

TEST(SpriteToolsTest, DeepSortOrdersByHeightStablyAndCleanEmpties) {
    auto container = std::make_shared<platform::DisplayContainer>();
    std::vector<std::shared_ptr<platform::Shape>> shapes;
    // Two shapes share the height 10 and must keep the order in which they were added, so the
    // result is shapes 1, 3, 2, 0.
    for (double y : {50.0, 10.0, 30.0, 10.0}) {
        shapes.push_back(std::make_shared<platform::Shape>());
        shapes.back()->setY(y);
        container->addChild(shapes.back());
    }
    Q3VX_SpriteTools::deepSort(container);
    EXPECT_EQ(container->getChildAt(0), shapes[1]);
    EXPECT_EQ(container->getChildAt(1), shapes[3]);
    EXPECT_EQ(container->getChildAt(2), shapes[2]);
    EXPECT_EQ(container->getChildAt(3), shapes[0]);
    Q3VX_SpriteTools::cleanChildsClip(container);
    EXPECT_EQ(container->numChildren(), 0);
    // An empty container and a null one are both accepted without effect.
    Q3VX_SpriteTools::cleanChildsClip(container);
    Q3VX_SpriteTools::cleanChildsClip(nullptr);
    EXPECT_EQ(shapes[0]->parent(), nullptr);
}

}  // namespace
