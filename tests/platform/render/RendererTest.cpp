#include "platform/render/Renderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/PixelMatch.h"
#include "platform/render/RenderContext.h"

namespace platform {
namespace {

using test::pixelNear;

constexpr std::uint32_t BLACK = 0xFF000000;

// The colour is 0xRRGGBB without alpha, whereas the frame checks use 0xAARRGGBB. The position is
// part of the drawing, so the shape itself stays at (0, 0) and a later setX shifts it from there.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t color) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color);
    shape->graphics().drawRect(x, y, w, h);
    return shape;
}

// A white text field sized to its text, at (x, y).
std::shared_ptr<TextField> whiteText(const std::string& text, double size, double x, double y) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.size = size;
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setAutoSize(TextAutoSize::LEFT);
    field->setText(text);
    field->setPosition(x, y);
    return field;
}

// How many pixels of two frames of one size differ by more than `tolerance` on a channel; the
// first few are reported.
int differingPixels(const BitmapData& frame, const BitmapData& reference, int tolerance) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (!test::colorNear(frame.getPixel32(x, y), reference.getPixel32(x, y), tolerance) &&
                ++count < 4)
                ADD_FAILURE() << pixelNear(frame, x, y, reference.getPixel32(x, y), tolerance).message();
    return count;
}

class RendererTest : public ::testing::Test {
protected:
    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(100, 100);
    Renderer renderer{100, 100};
    const BitmapData& frame() { return renderer.frame(); }
};

TEST_F(RendererTest, AlphaAppliesToAGroupAsAWholeAndFoldsIntoASingleShape) {
    auto pair = std::make_shared<DisplayContainer>();
    pair->addChild(rect(0, 0, 60, 40, 0xFF0000));
    pair->addChild(rect(30, 0, 60, 40, 0xFF0000));
    // Red at half strength over black is 255 * 0.5, about 0x80. The overlap covers x 30 to 60;
    // blending the two children one by one would give about 0xBF there.
    pair->setAlpha(0.5);
    root->addChild(pair);
    auto single = rect(0, 60, 40, 40, 0xFF0000);
    single->setAlpha(0.5);
    root->addChild(single);
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 10, 20, 0xFF800000));
    EXPECT_TRUE(pixelNear(frame(), 45, 20, 0xFF800000));  // the overlap is not darker
    EXPECT_TRUE(pixelNear(frame(), 20, 80, 0xFF800000));
}

TEST_F(RendererTest, InvisibleAndTransparentBranchesAreSkipped) {
    auto hidden = std::make_shared<DisplayContainer>();
    hidden->addChild(rect(0, 0, 50, 50, 0xFF0000));
    hidden->setVisible(false);
    auto clear = rect(50, 50, 50, 50, 0x00FF00);
    // Alpha 0 and invisibility are separate ways to drop out of the drawing, so each has its own
    // object and its own pixel to check.
    clear->setAlpha(0);
    root->addChild(hidden);
    root->addChild(clear);
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 25, 25, BLACK));
    EXPECT_TRUE(pixelNear(frame(), 75, 75, BLACK));
}

TEST_F(RendererTest, MaskClipsItsObjectAndIsNotDrawnItself) {
    auto square = rect(0, 0, 100, 100, 0xFF0000);
    auto circle = std::make_shared<Shape>();
    circle->graphics().beginFill(0x00FF00);
    circle->graphics().drawCircle(50, 50, 30);
    root->addChild(square);
    root->addChild(circle);
    // The mask is also a child of the root and lies above the square, yet none of its green may
    // appear.
    ASSERT_TRUE(square->setMask(circle));
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 50, 50, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(frame(), 50, 25, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(frame(), 10, 10, BLACK));
    // 35 pixels from the centre and so outside the radius of 30, while (50, 25) above is 25 away
    // and inside.
    EXPECT_TRUE(pixelNear(frame(), 85, 50, BLACK));

    // Moving the mask moves the visible area.
    circle->setX(-30);
    // The circle's centre is now at x = 20, which puts (70, 50) 50 pixels away. The square itself
    // did not change, so the mask's move alone must trigger the redraw.
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 20, 50, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(frame(), 70, 50, BLACK));
}

// Upright rectangles are the usual window of a scrolled strip; they clip exactly as any other mask:
// edges between pixels cover them in part, a rotated or half-transparent case still masks, and a
// container is clipped with all of its children.
TEST_F(RendererTest, RectangularMasksClipLikeAnyOther) {
    auto strip = std::make_shared<DisplayContainer>();
    strip->addChild(rect(0, 0, 60, 100, 0xFF0000));
    strip->addChild(rect(60, 0, 40, 100, 0x0000FF));
    auto window = rect(0, 0, 50, 40, 0x00FF00);
    // The window now spans x 20.5 to 70.5 and y 10 to 50, so it shows both children of the strip
    // and its left edge cuts through pixel column 20.
    window->setPosition(20.5, 10);
    root->addChild(strip);
    root->addChild(window);
    ASSERT_TRUE(strip->setMask(window));
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 30, 30, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(frame(), 65, 30, 0xFF0000FF));
    EXPECT_TRUE(pixelNear(frame(), 10, 30, BLACK));
    EXPECT_TRUE(pixelNear(frame(), 30, 60, BLACK));
    EXPECT_TRUE(pixelNear(frame(), 20, 30, 0xFF800000, 8));  // half of the pixel is inside

    window->setRotation(45);  // turned about its corner at (20.5, 10)
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 21, 40, 0xFFFF0000));
    // This point was inside the upright window and falls outside the turned one, so it shows that
    // the rotation is applied. (21, 40) lies inside both.
    EXPECT_TRUE(pixelNear(frame(), 60, 20, BLACK));

    window->setRotation(0);
    // Mask and group alpha have to combine: half-strength red inside the window and still nothing
    // outside it.
    strip->setAlpha(0.5);
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 30, 30, 0xFF800000, 8));
    EXPECT_TRUE(pixelNear(frame(), 10, 30, BLACK));
}

TEST_F(RendererTest, ClipsShowTheirCurrentFrame) {
    auto timeline = std::make_shared<Timeline>();
    // Builds a frame with one label and one full-size coloured square.
    auto frameWith = [](const char* label, const char* key, std::uint32_t color) {
        Timeline::Frame f;
        f.labels = {label};
        Timeline::Placement p;
        p.key = key;
        // The colour is captured by value because the factory is called after this helper has
        // returned.
        p.create = [color] { return std::static_pointer_cast<DisplayObject>(rect(0, 0, 100, 100, color)); };
        f.placements = {p};
        return f;
    };
    timeline->frames = {frameWith("rojo", "a", 0xFF0000), frameWith("azul", "b", 0x0000FF)};
    auto clip = std::make_shared<Clip>(timeline);
    root->addChild(clip);
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 50, 50, 0xFFFF0000));
    ASSERT_TRUE(clip->gotoAndStop("azul"));
    // Jumping to another frame must report a redrawn area, not only change the pixels.
    EXPECT_FALSE(renderer.render(*root).isEmpty());
    EXPECT_TRUE(pixelNear(frame(), 50, 50, 0xFF0000FF));
    ASSERT_TRUE(clip->prevFrame());
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 50, 50, 0xFFFF0000));
}

TEST_F(RendererTest, UnchangedFrameRedrawsNothingAndAChangeOnlyItsArea) {
    auto a = rect(0, 0, 10, 10, 0xFF0000);
    auto b = rect(0, 0, 10, 10, 0x00FF00);
    b->setPosition(80, 80);
    root->addChild(a);
    root->addChild(b);
    // The first render has no earlier frame to build on and covers the whole area.
    EXPECT_EQ(renderer.render(*root), (Rect{0, 0, 100, 100}));
    EXPECT_TRUE(renderer.render(*root).isEmpty());
    // The version must stay the same when nothing is redrawn, so code that watches it can skip its
    // own work.
    std::uint64_t version = frame().version();
    EXPECT_TRUE(renderer.render(*root).isEmpty());
    EXPECT_EQ(frame().version(), version);

    // The square moves from x 80 to 70, so its old and new places together span 20 by 10 at (70,
    // 80).
    b->setX(70);
    Rect redrawn = renderer.render(*root);
    EXPECT_TRUE(redrawn.intersects({70, 80, 20, 10}));
    EXPECT_FALSE(redrawn.intersects({0, 0, 10, 10}));
    // Leaves room for a margin of five pixels on each side of that 20 by 10 area, but not for a
    // redraw of the whole frame.
    EXPECT_LE(redrawn.width * redrawn.height, 30 * 20);
}

TEST_F(RendererTest, ScaleMapsTheDesignAreaToPixels) {
    Renderer big(100, 100, 2);
    EXPECT_EQ(big.pixelWidth(), 200);
    // At scale 2 the design range 10 to 30 becomes pixels 20 to 60, so 25 and 55 are inside and 65
    // is outside.
    root->addChild(rect(10, 10, 20, 20, 0xFF0000));
    big.render(*root);
    EXPECT_TRUE(pixelNear(big.frame(), 25, 25, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(big.frame(), 55, 55, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(big.frame(), 65, 65, BLACK));
}

TEST_F(RendererTest, BadSizesAndScalesKeepAFrameToDrawInto) {
    root->addChild(rect(0, 0, 100, 100, 0xFF0000));
    struct Case {
        int width, height;
        double scale;
        int pixelWidth, pixelHeight;
    };
    // A scale that is not finite, not positive or far too large falls back to 1. A size that is
    // zero or negative gives a 1 by 1 frame, even if only one side is bad and whatever the scale.
    const Case cases[] = {
        {100, 100, NAN, 100, 100},  {100, 100, 0, 100, 100},        {100, 100, -2, 100, 100},
        {100, 100, 1e12, 100, 100}, {100, 100, INFINITY, 100, 100}, {0, 100, 1, 1, 1},
        {-5, -5, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                     std::to_string(c.scale));
        Renderer made(c.width, c.height, c.scale);
        EXPECT_EQ(made.pixelWidth(), c.pixelWidth);
        EXPECT_EQ(made.pixelHeight(), c.pixelHeight);
        made.render(*root);
        EXPECT_TRUE(pixelNear(made.frame(), 0, 0, 0xFFFF0000));
    }
    // A bad resize keeps the frame as it was.
    for (double scale : {1e9, -1.0, double(NAN)}) {
        // Unlike the constructor, a resize with a bad scale is ignored as a whole and does not
        // fall back. The two scale arguments are separate, as the 200 by 50 result below shows.
        renderer.resize(100, 100, scale, 1);
        EXPECT_EQ(renderer.pixelWidth(), 100) << scale;
    }
    // The renderer still works after the rejected sizes and takes a valid one.
    renderer.resize(100, 100, 2, 0.5);
    EXPECT_EQ(renderer.pixelWidth(), 200);
    EXPECT_EQ(renderer.pixelHeight(), 50);
}

// A frame drawn into a target's pixels (a window's picture) is exactly the target's rows; a target
// too small gets a frame of its own, and a refused resize takes the frame off the target.
TEST_F(RendererTest, AFrameDrawnIntoATargetWritesItsRowsThereAndLeavesWhenRefused) {
    constexpr int STRIDE_WORDS = 64, ROWS = 60;
    std::vector<std::uint32_t> target(STRIDE_WORDS * ROWS, 0xFF000000);
    Renderer::Target room{reinterpret_cast<std::uint8_t*>(target.data()), STRIDE_WORDS * 4, 60, ROWS};
    root->addChild(rect(0, 0, 100, 100, 0xFF0000));
    root->addChild(rect(50, 50, 50, 50, 0x00FF00));

    renderer.resize(100, 100, 0.5, 0.5, room);
    ASSERT_TRUE(renderer.drawsIntoTarget());
    EXPECT_EQ(renderer.pixelWidth(), 50);
    renderer.render(*root);
    EXPECT_EQ(target[10 * STRIDE_WORDS + 10] | 0xFF000000, 0xFFFF0000u);
    EXPECT_EQ(target[40 * STRIDE_WORDS + 40] | 0xFF000000, 0xFF00FF00u);
    EXPECT_EQ(target[10 * STRIDE_WORDS + 55], 0xFF000000u) << "nothing beyond the frame's width";
    EXPECT_EQ(target[55 * STRIDE_WORDS + 10], 0xFF000000u) << "nothing below the frame";

    renderer.resize(100, 100, 1, 1, room);  // 100 × 100 does not fit in 60 × 60
    EXPECT_FALSE(renderer.drawsIntoTarget());
    EXPECT_EQ(renderer.pixelWidth(), 100);

    renderer.resize(100, 100, 0.5, 0.5, room);
    ASSERT_TRUE(renderer.drawsIntoTarget());
    renderer.resize(100, 100, double(NAN), 1, room);
    EXPECT_FALSE(renderer.drawsIntoTarget());
    EXPECT_EQ(renderer.pixelWidth(), 50);
    std::fill(target.begin(), target.end(), 0u);
    renderer.render(*root);
    EXPECT_TRUE(pixelNear(frame(), 10, 10, 0xFFFF0000));
    EXPECT_EQ(target[10 * STRIDE_WORDS + 10], 0u);
}

// A background that covers the redrawn area spares the clear; one that does not must not.
TEST_F(RendererTest, OnlyAnOpaqueCoveringBackgroundReplacesTheClear) {
    struct Case {
        const char* name;
        Rect background;
        double alpha;
        std::uint32_t leftBehind;  // the colour where the moving square was
    };
    // The square leaves y 70 to 90. The partial background ends at y 60, so its old place must
    // turn black. The translucent one must give half blue over black, 0x80; without a clear, the
    // old red would shine through.
    const Case cases[] = {
        {"covering", {0, 0, 100, 100}, 1, 0xFF0000FF},
        {"partial", {0, 0, 100, 60}, 1, BLACK},
        {"translucent", {0, 0, 100, 100}, 0.5, 0xFF000080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<DisplayRoot>(100, 100);
        Renderer own(100, 100);
        auto background = std::make_shared<Shape>();
        background->graphics().beginFill(0x0000FF, c.alpha);
        background->graphics().drawRect(c.background.x, c.background.y, c.background.width,
                                        c.background.height);
        auto square = rect(0, 0, 20, 20, 0xFF0000);
        square->setPosition(10, 70);
        stage->addChild(background);
        stage->addChild(square);
        // This first render draws everything. Only the second one, after the move, works on a
        // damaged area and so depends on the choice between clear and background.
        own.render(*stage);
        square->setX(60);
        own.render(*stage);
        EXPECT_TRUE(pixelNear(own.frame(), 20, 80, c.leftBehind));
        EXPECT_TRUE(pixelNear(own.frame(), 70, 80, 0xFFFF0000));
    }
}

// Every pixel of a frame drawn by damaged areas matches a full redraw of the same tree, at the
// design scale and at a fractional one (where damaged edges fall inside pixels). Antialiased edges
// rasterised under a different clip may differ by a few levels.
// A small screen with a panel, shapes, a bitmap, text, a mask and an opaque picture over part of
// it, built alike for each case so that one copy can serve as the reference of another.
struct DamageScene {
    std::shared_ptr<DisplayRoot> stage = std::make_shared<DisplayRoot>(100, 100);
    std::shared_ptr<DisplayContainer> panel = std::make_shared<DisplayContainer>();
    std::shared_ptr<Shape> back = rect(0, 0, 60, 40, 0x2A2C33);
    std::shared_ptr<Shape> dot = std::make_shared<Shape>();
    std::shared_ptr<BitmapData> pixels = BitmapData::create(8, 8, true, 0xFF3050A0);
    std::shared_ptr<Bitmap> image = std::make_shared<Bitmap>(pixels, true);
    std::shared_ptr<TextField> text = whiteText("Añade", 14, 5, 75);
    std::shared_ptr<Shape> masked = rect(0, 0, 30, 30, 0xFF00FF);
    std::shared_ptr<Shape> window = std::make_shared<Shape>();
    std::shared_ptr<Shape> extra = rect(0, 0, 15, 15, 0x00FFFF);
    std::shared_ptr<Bitmap> cover = std::make_shared<Bitmap>(BitmapData::create(45, 50, false, 0xFF804020));

    // `cached`: the panel is drawn from a kept picture of itself.
    explicit DamageScene(bool cached) {
        panel->setPosition(10, 10);
        dot->graphics().lineStyle(2, 0xFFFFFF);
        dot->graphics().beginFill(0xCEDE00);
        dot->graphics().drawCircle(0, 0, 8);
        dot->setPosition(20, 20);
        image->setPosition(70, 60);
        image->setScaleX(2.5);
        image->setRotation(20);
        masked->setPosition(60, 10);
        window->graphics().beginFill(0);
        window->graphics().drawCircle(75, 25, 10);
        cover->setPosition(-40, 45);
        panel->addChild(back);
        panel->addChild(dot);
        panel->setCacheAsBitmap(cached);
        stage->addChild(panel);
        stage->addChild(image);
        stage->addChild(text);
        stage->addChild(masked);
        stage->addChild(window);
        stage->addChild(cover);
        masked->setMask(window);
    }
};

TEST_F(RendererTest, DamageRedrawEqualsFullRedraw) {
    const std::function<void(DamageScene&)> changes[] = {
        [](DamageScene& s) { s.dot->setPosition(45.3, 27.7); },
        [](DamageScene& s) { s.panel->setX(22.5); },
        [](DamageScene& s) { s.panel->setX(25.5); },
        [](DamageScene& s) { s.panel->setAlpha(0.6); },
        [](DamageScene& s) { s.dot->graphics().drawRect(-5, 10, 30, 4); },
        [](DamageScene& s) {
            s.dot->setX(30);  // a change inside the panel as it moves by whole pixels
            s.panel->setX(27.5);
        },
        [](DamageScene& s) {
            s.pixels->fillRect({0, 0, 4, 4}, 0xFFFF0000);
        },
        [](DamageScene& s) { s.image->setRotation(-35); },
        [](DamageScene& s) { s.text->setText("¡Hola, señor!"); },
        [](DamageScene& s) { s.cover->setX(-12.6); },
        [](DamageScene& s) { s.text->setText("ñ"); },
        [](DamageScene& s) { s.cover->setX(-2.3); },
        [](DamageScene& s) { s.window->setX(-12.4); },
        [](DamageScene& s) { s.masked->setMask(nullptr); },
        [](DamageScene& s) { s.window->setY(8); },
        [](DamageScene& s) { s.masked->setMask(s.window); },
        [](DamageScene& s) { s.stage->addChild(s.extra); },
        [](DamageScene& s) { s.extra->setPosition(60, 5); },
        [](DamageScene& s) { s.back->setVisible(false); },
        [](DamageScene& s) { s.panel->removeChild(s.dot.get()); },
        [](DamageScene& s) { s.stage->removeChild(s.extra.get()); },
        [](DamageScene& s) { s.panel->setScaleX(0.5); },
        [](DamageScene& s) { s.cover->setAlpha(0.5); },
    };
    for (bool cached : {false, true}) {
        for (double scale : {1.0, 1.37}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << (cached ? ", cached" : ""));
            DamageScene scene(cached), reference(false);
            Renderer own(100, 100, scale);
            own.render(*scene.stage);
            int step = 0;
            for (const auto& change : changes) {
                SCOPED_TRACE(::testing::Message() << "change " << step++);
                change(scene);
                change(reference);
                own.render(*scene.stage);
                Renderer fresh(100, 100, scale);
                fresh.renderAll(*reference.stage);
                EXPECT_EQ(differingPixels(own.frame(), fresh.frame(), 4), 0);
            }
        }
    }
}

// A clock's field (a fixed box, bold digits over a panel) that takes a new text of as many glyphs in
// the same place redraws the glyphs that changed and nothing else, and every frame matches a full
// redraw; the same text damages nothing, and a text of another length the field's lines.
TEST_F(RendererTest, AClockDamagesOnlyTheGlyphsThatChanged) {
    struct Step {
        const char* text;
        double widest;  // the most design units the redrawn area may span; 0: nothing redrawn
    };
    const Step steps[] = {
        {"00:01:16", 50},   // the last digit
        {"00:01:11", 50},   // a narrower one: where the old one was is drawn too
        {"00:01:11", 0},    // the same text
        {"00:02:00", 200},  // three digits: from the minute's to the last
        {"10:02:00", 50},   // the first digit alone, far from the others
        {"0:02:00", 400},   // a glyph fewer: the field's lines
        {"00:02:01", 400},
    };
    for (bool italic : {false, true}) {
        for (double scale : {1.0, 1.37, 0.7}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << (italic ? ", italic" : ""));
            auto makeStage = [&] {
                auto stage = std::make_shared<DisplayRoot>(400, 100);
                stage->addChild(rect(0, 0, 400, 100, 0x1E1F24));
                auto field = std::make_shared<TextField>();
                TextFormat format;
                format.size = 60;
                format.color = 0xFFFFFF;
                format.bold = true;
                format.italic = italic;
                format.align = TextAlign::CENTER;
                format.letterSpacing = 2;
                field->setDefaultTextFormat(format);
                field->setWidth(396);
                field->setHeight(85);
                field->setPosition(2.3, 7.6);
                field->setText("00:01:15");
                stage->addChild(field);
                return std::make_pair(stage, field);
            };
            auto [stage, field] = makeStage();
            auto [reference, referenceField] = makeStage();
            Renderer own(400, 100, scale);
            own.render(*stage);
            for (const Step& step : steps) {
                SCOPED_TRACE(step.text);
                field->setText(step.text);
                referenceField->setText(step.text);
                const Rect drawn = own.render(*stage);
                EXPECT_LE(drawn.width, step.widest * scale + 2);
                if (step.widest == 0)
                    EXPECT_TRUE(drawn.isEmpty());
                Renderer fresh(400, 100, scale);
                fresh.renderAll(*reference);
                EXPECT_EQ(differingPixels(own.frame(), fresh.frame(), 0), 0);
            }
        }
    }
}

// Draws a filled rectangle and counts how often it is drawn.
class CountingBox : public DisplayObject {
public:
    explicit CountingBox(Rect area) : _area(area) {}
    Rect contentBounds() const override { return _area; }
    void drawContent(RenderContext& context) const override {
        ++draws;
        auto* cr = static_cast<cairo_t*>(context.cairo());
        cairo_set_source_rgba(cr, 0, 0.5, 1, context.alpha());
        cairo_rectangle(cr, _area.x, _area.y, _area.width, _area.height);
        cairo_fill(cr);
    }
    mutable int draws = 0;

private:
    Rect _area;
};

TEST_F(RendererTest, AMovingCachedObjectIsDrawnAgainOnlyWhenItChangesOrMovesByAFractionOfAPixel) {
    auto item = std::make_shared<DisplayContainer>();
    auto box = std::make_shared<CountingBox>(Rect{0, 0, 20, 20});
    item->addChild(box);
    item->setCacheAsBitmap(true);
    root->addChild(item);
    renderer.render(*root);
    EXPECT_EQ(box->draws, 1);  // at rest: drawn directly
    for (double x : {3.0, 17.0, 40.0}) {
        item->setX(x);
        renderer.render(*root);
    }
    EXPECT_EQ(box->draws, 2);  // one picture, moved twice more
    EXPECT_TRUE(pixelNear(frame(), 45, 10, 0xFF0080FF));
    EXPECT_TRUE(pixelNear(frame(), 35, 10, BLACK));
    item->setX(40.5);
    renderer.render(*root);
    EXPECT_EQ(box->draws, 3);
    box->setAlpha(0.5);  // a change inside the item, which rests
    renderer.render(*root);
    EXPECT_EQ(box->draws, 4);
    EXPECT_TRUE(pixelNear(frame(), 45, 10, 0xFF004080));
    for (double x : {60.5, 70.5}) {
        item->setX(x);
        renderer.render(*root);
    }
    EXPECT_EQ(box->draws, 5);  // the picture of the same fraction was stale: made again once
    EXPECT_TRUE(pixelNear(frame(), 75, 10, 0xFF004080));
    box->setX(2);  // a change inside the item while it moves
    item->setX(71.5);
    renderer.render(*root);
    EXPECT_EQ(box->draws, 6);
    EXPECT_TRUE(pixelNear(frame(), 92, 10, 0xFF004080));
    item->setCacheAsBitmap(false);
    EXPECT_EQ(item->bitmapCache(), nullptr);
}

TEST_F(RendererTest, WhatAnOpaqueBitmapAboveHidesWholeIsNotDrawn) {
    struct Case {
        const char* name;
        Rect box;
        bool opaque;
        bool hidden;
    };
    const Case cases[] = {
        {"hidden whole", {20, 20, 30, 30}, true, true},
        {"partly outside the picture", {20, 20, 50, 30}, true, false},
        {"under a picture with transparency", {20, 20, 30, 30}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<DisplayRoot>(100, 100);
        Renderer own(100, 100);
        auto box = std::make_shared<CountingBox>(c.box);
        stage->addChild(box);
        auto picture = std::make_shared<Bitmap>(BitmapData::create(50, 50, !c.opaque, 0xFF336699));
        picture->setPosition(10.5, 10);
        stage->addChild(picture);
        own.render(*stage);
        EXPECT_EQ(box->draws, c.hidden ? 0 : 1);
        EXPECT_TRUE(pixelNear(own.frame(), 30, 30, 0xFF336699));
    }
}

TEST_F(RendererTest, TwoDistantChangesRedrawTwoSmallAreas) {
    auto left = rect(0, 0, 10, 10, 0xFF0000);
    auto right = rect(90, 90, 10, 10, 0xFF0000);
    auto middle = std::make_shared<CountingBox>(Rect{40, 40, 20, 20});
    root->addChild(middle);
    root->addChild(left);
    root->addChild(right);
    renderer.render(*root);
    left->setX(2);
    right->setX(-2);
    renderer.render(*root);
    EXPECT_EQ(middle->draws, 1);
    EXPECT_TRUE(pixelNear(frame(), 11, 5, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(frame(), 1, 5, BLACK));
}

// A strip that moves by copy: an opaque panel with cards and a label, reaching past the stage's
// right edge, under a marker drawn above and below it, over a pattern that must not show through.
struct StripScene {
    std::shared_ptr<DisplayRoot> stage = std::make_shared<DisplayRoot>(200, 100);
    std::shared_ptr<DisplayContainer> strip = std::make_shared<DisplayContainer>();
    std::shared_ptr<Shape> card = std::make_shared<Shape>();
    std::shared_ptr<CountingBox> middle = std::make_shared<CountingBox>(Rect{40, 12, 10, 10});
    std::shared_ptr<TextField> label = whiteText("Añade 3", 12, 60, 20);
    std::shared_ptr<Shape> marker = std::make_shared<Shape>();

    StripScene() {
        auto pattern = std::make_shared<Shape>();
        for (int i = 0; i < 20; ++i) {
            pattern->graphics().beginFill(i % 2 ? 0x804020 : 0x204080);
            pattern->graphics().drawRect(i * 10, 0, 5, 100);
        }
        stage->addChild(pattern);
        strip->addChild(rect(0, 0, 260, 40, 0x24262C));
        card->graphics().beginFill(0xCEDE00);
        card->graphics().drawRoundRect(4.5, 3, 30, 34, 12);
        strip->addChild(card);
        strip->addChild(middle);
        strip->addChild(label);
        strip->setPosition(20, 30);
        strip->setMovesByCopy(true);
        stage->addChild(strip);
        // Two ticks outside the strip and a line across it.
        marker->graphics().beginFill(0xFFFFFF);
        marker->graphics().drawRect(148, 24, 4, 4);
        marker->graphics().endFill();
        marker->graphics().beginFill(0xFFFFFF);
        marker->graphics().drawRect(148, 72, 4, 4);
        marker->graphics().endFill();
        marker->graphics().beginFill(0xFF0000, 0.5);
        marker->graphics().drawRect(150.5, 20, 3, 60);
        stage->addChild(marker);
    }
};

TEST_F(RendererTest, AStripThatMovesByCopyLooksExactlyAsIfDrawnAgain) {
    struct Change {
        const char* name;
        std::function<void(StripScene&)> apply;
        bool copiedAtScaleOne;  // the middle box is left alone: its pixels are moved (or stay)
    };
    const Change changes[] = {
        {"one unit left", [](StripScene& s) { s.strip->setX(s.strip->x() - 1); }, true},
        {"three units right", [](StripScene& s) { s.strip->setX(s.strip->x() + 3); }, true},
        {"down and left", [](StripScene& s) { s.strip->setPosition(s.strip->x() - 2, s.strip->y() + 1); },
         true},
        // Placed on whole pixels, a strip at a fraction of a unit is moved by copy as well.
        {"half a unit", [](StripScene& s) { s.strip->setX(s.strip->x() - 0.5); }, true},
        {"back to whole units", [](StripScene& s) { s.strip->setX(s.strip->x() - 1.5); }, true},
        {"a tenth of a unit", [](StripScene& s) { s.strip->setX(s.strip->x() - 0.1); }, true},
        {"its label changes as it moves",
         [](StripScene& s) {
             s.label->setText("Abdominales");
             s.strip->setX(s.strip->x() - 1);
         },
         true},
        {"a card beside the middle box grows as it moves",
         [](StripScene& s) {
             s.card->graphics().drawRect(0, 0, 8, 40);
             s.strip->setX(s.strip->x() - 1);
         },
         false},
        {"the marker moves with it",
         [](StripScene& s) {
             s.marker->setX(-6);
             s.strip->setX(s.strip->x() - 1);
         },
         true},
        {"twice before one frame",
         [](StripScene& s) {
             s.strip->setX(s.strip->x() - 1);
             s.stage->damage();
             s.strip->setX(s.strip->x() - 2);
         },
         true},
        {"fades a little", [](StripScene& s) { s.strip->setAlpha(0.9); }, false},
        {"opaque again and moves",
         [](StripScene& s) {
             s.strip->setAlpha(1);
             s.strip->setX(s.strip->x() - 1);
         },
         false},
        {"moves once more", [](StripScene& s) { s.strip->setX(s.strip->x() - 1); }, true},
        {"raised above the marker as it moves",
         [](StripScene& s) {
             s.stage->setChildIndex(s.strip.get(), s.stage->numChildren() - 1);
             s.strip->setX(s.strip->x() - 1);
         },
         false},
        {"moved back under the marker as it moves",
         [](StripScene& s) {
             s.stage->setChildIndex(s.strip.get(), 1);
             s.strip->setX(s.strip->x() - 1);
         },
         false},
        {"and on once more", [](StripScene& s) { s.strip->setX(s.strip->x() - 1); }, true},
    };
    for (double scale : {1.0, 2.0, 0.75}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        StripScene scene, reference;
        Renderer own(200, 100, scale);
        own.render(*scene.stage);
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            const int draws = scene.middle->draws;
            change.apply(scene);
            change.apply(reference);
            own.render(*scene.stage);
            if (scale == 1.0)
                EXPECT_EQ(scene.middle->draws == draws, change.copiedAtScaleOne);
            Renderer fresh(200, 100, scale);
            fresh.renderAll(*reference.stage);
            EXPECT_EQ(differingPixels(own.frame(), fresh.frame(), 0), 0);
        }
    }
}

// A strip over the screen's plain background (a shape, or the own drawing of the container that
// holds it), at scales where its panel's edges fall inside pixels: the edges move with the panel, so
// that a box on its bottom edge is not drawn again, unless something else lies below an edge; every
// frame matches a full redraw.
TEST_F(RendererTest, AStripsAntialiasedEdgesOverAPlainBackgroundMoveWithIt) {
    for (bool backgroundShape : {false, true}) {
        for (bool somethingBelow : {false, true}) {
            for (double scale : {0.75, 1.37}) {
                SCOPED_TRACE(::testing::Message() << "scale " << scale << (backgroundShape ? ", shape" : "")
                                                  << (somethingBelow ? ", something below" : ""));
                struct Scene {
                    std::shared_ptr<DisplayRoot> stage = std::make_shared<DisplayRoot>(200, 100);
                    std::shared_ptr<DisplayContainer> strip = std::make_shared<DisplayContainer>();
                    std::shared_ptr<CountingBox> edgeBox =
                        std::make_shared<CountingBox>(Rect{20, 31, 10, 10});
                };
                auto make = [&] {
                    Scene scene;
                    auto screen = std::make_shared<DisplayContainer>();
                    if (backgroundShape) {
                        screen->addChild(rect(0, 0, 200, 100, 0x1E1F24));
                    } else {
                        screen->graphics().beginFill(0x1E1F24);
                        screen->graphics().drawRect(0, 0, 200, 100);
                    }
                    if (somethingBelow)
                        screen->addChild(rect(60, 68, 20, 6, 0x8A8D96));
                    scene.strip->addChild(rect(0, 0, 150, 41, 0x2A2C33));
                    scene.strip->addChild(scene.edgeBox);
                    auto card = std::make_shared<Shape>();
                    card->graphics().beginFill(0xCEDE00);
                    card->graphics().drawRoundRect(100, 0, 50, 40, 12);
                    scene.strip->addChild(card);
                    scene.strip->setPosition(20, 30);
                    scene.strip->setMovesByCopy(true);
                    screen->addChild(scene.strip);
                    scene.stage->addChild(screen);
                    return scene;
                };
                Scene scene = make(), reference = make();
                Renderer own(200, 100, scale);
                own.render(*scene.stage);
                const int draws = scene.edgeBox->draws;
                for (int step = 0; step < 6; ++step) {
                    SCOPED_TRACE(::testing::Message() << "step " << step);
                    for (Scene* s : {&scene, &reference})
                        s->strip->setX(s->strip->x() - 1);
                    own.render(*scene.stage);
                    Renderer fresh(200, 100, scale);
                    fresh.renderAll(*reference.stage);
                    EXPECT_EQ(differingPixels(own.frame(), fresh.frame(), 0), 0);
                }
                if (somethingBelow)
                    EXPECT_GT(scene.edgeBox->draws, draws);
                else
                    EXPECT_EQ(scene.edgeBox->draws, draws);
            }
        }
    }
}

TEST_F(RendererTest, AMoveByCopyIsPartOfTheDrawnBoundsAndOfTheDamageForOtherTakes) {
    StripScene scene;
    Renderer renderer(200, 100);
    renderer.render(*scene.stage);
    scene.strip->setX(19);
    EXPECT_TRUE(scene.stage->damage().intersects({60, 40, 1, 1}));
    Rect drawn = renderer.render(*scene.stage);
    // The window presents what the renderer reports: the moved pixels are among them.
    EXPECT_LE(drawn.x, 20);
    EXPECT_GE(drawn.right(), 199);
    scene.strip->setX(18);
    std::vector<Rect> areas = scene.stage->takeDamageAreas();
    ASSERT_FALSE(areas.empty());
    EXPECT_TRUE(areas.front().intersects({60, 40, 1, 1}));
}

// Objects partly under an opaque picture paint only what stays visible beside it, and the frame
// matches a full redraw while the picture slides off at fractions of a pixel (within a level or
// two at antialiased edges, as any damaged redraw).
TEST_F(RendererTest, ASlidingOpaquePictureOverAScreenLooksAsIfDrawnAgain) {
    auto makeScene = [](std::shared_ptr<DisplayRoot>& stage, std::shared_ptr<Bitmap>& slice) {
        stage = std::make_shared<DisplayRoot>(100, 100);
        auto circle = std::make_shared<Shape>();
        circle->graphics().beginFill(0xCEDE00);
        circle->graphics().drawCircle(50, 50, 30);
        stage->addChild(circle);
        stage->addChild(whiteText("Rutina guiada", 14, 10, 40));
        slice = std::make_shared<Bitmap>(BitmapData::create(50, 100, false, 0xFF2A2C33));
        stage->addChild(slice);
    };
    std::shared_ptr<DisplayRoot> stage, referenceStage;
    std::shared_ptr<Bitmap> slice, referenceSlice;
    makeScene(stage, slice);
    Renderer own(100, 100, 1.37);
    own.render(*stage);
    for (double x : {-0.4, -3.7, -12.25, -30.5, -49.9}) {
        SCOPED_TRACE(x);
        slice->setX(x);
        own.render(*stage);
        makeScene(referenceStage, referenceSlice);
        referenceSlice->setX(x);
        Renderer fresh(100, 100, 1.37);
        fresh.renderAll(*referenceStage);
        EXPECT_EQ(differingPixels(own.frame(), fresh.frame(), 2), 0);
    }
}

// An opaque image is drawn as an image without alpha, which cairo copies rather than blends: the
// pixels are exactly those of the same image drawn with its alpha, at whole and fractional places,
// scaled, rotated and smoothed.
TEST_F(RendererTest, AnOpaqueImageDrawsExactlyAsTheSameImageWithAlpha) {
    auto makeImage = [](bool transparent) {
        auto image = BitmapData::create(24, 16, transparent, 0xFF2A2C33);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                image->setPixel32(x, y,
                                  0xFF000000u | std::uint32_t((x * 10) << 16 | (y * 15) << 8 | (x * y)));
        return image;
    };
    struct Place {
        double x, y, scale, rotation;
        bool smoothing;
    };
    const Place places[] = {{10, 10, 1, 0, false},
                            {10.37, 20.5, 1, 0, false},
                            {30.25, 5.75, 1.6, 0, true},
                            {40.5, 50.2, 2, 25, true},
                            {5.5, 60.5, 0.7, -10, false}};
    for (const Place& place : places) {
        SCOPED_TRACE(::testing::Message() << place.x << ", " << place.y);
        std::shared_ptr<BitmapData> frames[2];
        for (bool transparent : {false, true}) {
            auto stage = std::make_shared<DisplayRoot>(100, 100);
            stage->addChild(rect(0, 0, 100, 100, 0x804020));
            auto image = std::make_shared<Bitmap>(makeImage(transparent), place.smoothing);
            image->setPosition(place.x, place.y);
            image->setScaleX(place.scale);
            image->setScaleY(place.scale);
            image->setRotation(place.rotation);
            stage->addChild(image);
            Renderer own(100, 100, 1.37);
            own.render(*stage);
            frames[transparent] = own.frame().clone();
        }
        EXPECT_EQ(differingPixels(*frames[0], *frames[1], 0), 0);
    }
}

}  // namespace
}  // namespace platform
