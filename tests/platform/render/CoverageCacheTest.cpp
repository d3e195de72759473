#include "platform/render/CoverageCache.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

constexpr int SIDE = 96;

enum class Figure { CIRCLE, ROUND_RECT, ELLIPSE, CURVED_POLYGON };
// TRANSPARENT: every pixel 0, in a surface that has been drawn on (one cairo never drew on is
// filled by replacing, which the cache does not follow; the renderer's frames are always drawn on).
enum class Background { OPAQUE, TRANSLUCENT, TRANSPARENT };
// NONE: no clip at all; HOLDS: a whole-pixel rectangle around the shape; CUTS: a whole-pixel
// rectangle through it; FRACTIONAL: a rectangle off the pixel grid around it.
enum class ClipKind { NONE, HOLDS, CUTS, FRACTIONAL };

void drawFigure(Graphics& g, Figure figure, std::mt19937& random, std::uint32_t color, double alpha) {
    std::uniform_real_distribution<double> u(-1, 1);
    g.beginFill(color, alpha);
    switch (figure) {
        case Figure::CIRCLE:
            g.drawCircle(0, 0, 9 + 4 * u(random));
            break;
        case Figure::ROUND_RECT:
            g.drawRoundRect(-10, -7, 20 + 3 * u(random), 14 + 2 * u(random), 8 + 3 * u(random));
            break;
        case Figure::ELLIPSE:
            g.drawEllipse(-11, -6, 22 + 2 * u(random), 12 + 2 * u(random));
            break;
        case Figure::CURVED_POLYGON:
            // Crossing curves, so that the even-odd rule leaves holes.
            g.moveTo(-10 + u(random), -10 + u(random));
            g.curveTo(12 * u(random), -14, 10, -9 + u(random));
            g.lineTo(-9 + u(random), 9 + u(random));
            g.curveTo(0, 14 * u(random), 11 + u(random), 10);
            g.curveTo(14 * u(random), 0, -10, -10);
            break;
    }
    g.endFill();
}

struct Surface {
    cairo_surface_t* surface;
    explicit Surface(cairo_surface_t* s) : surface(s) {}
    ~Surface() { cairo_surface_destroy(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool operator==(const Surface& other) const {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        int stride = cairo_image_surface_get_stride(surface);
        return std::memcmp(cairo_image_surface_get_data(surface), cairo_image_surface_get_data(other.surface),
                           std::size_t(stride) * SIDE) == 0;
    }
};

std::unique_ptr<Surface> surfaceWith(Background background, std::uint32_t seed) {
    auto s = std::make_unique<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIDE, SIDE));
    if (background == Background::TRANSPARENT) {
        cairo_surface_mark_dirty(s->surface);
        return s;
    }
    std::mt19937 random(seed);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s->surface));
    int stride = cairo_image_surface_get_stride(s->surface) / 4;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            std::uint32_t a = background == Background::OPAQUE ? 255 : random() % 256;
            auto channel = [&] { return a == 0 ? 0u : std::uint32_t(random() % (a + 1)); };
            data[y * stride + x] = a << 24 | channel() << 16 | channel() << 8 | channel();
        }
    cairo_surface_mark_dirty(s->surface);
    return s;
}

void setClip(cairo_t* cr, ClipKind clip, double cx, double cy) {
    switch (clip) {
        case ClipKind::NONE:
            break;
        case ClipKind::HOLDS:
            cairo_rectangle(cr, 4, 6, SIDE - 9, SIDE - 10);
            cairo_clip(cr);
            break;
        case ClipKind::CUTS:
            cairo_rectangle(cr, std::floor(cx) - 3, 0, SIDE, std::floor(cy) + 2);
            cairo_clip(cr);
            break;
        case ClipKind::FRACTIONAL:
            cairo_rectangle(cr, 3.5, 2.25, SIDE - 7, SIDE - 5);
            cairo_clip(cr);
            break;
    }
}

// Draws `g` at `matrix` on a fresh surface, through the cache in `frame` (0: a plain fill).
std::unique_ptr<Surface> drawn(const Graphics& g, const cairo_matrix_t& matrix, Background background,
                               ClipKind clip, std::uint64_t frame, std::uint32_t seed) {
    auto target = surfaceWith(background, seed);
    cairo_t* cr = cairo_create(target->surface);
    setClip(cr, clip, matrix.x0, matrix.y0);
    cairo_set_matrix(cr, &matrix);
    RenderContext context(cr);
    context.setCoverageFrame(frame);
    g.draw(context);
    cairo_destroy(cr);
    return target;
}

bool sameBytes(const BitmapData& a, const BitmapData& b) {
    auto* sa = static_cast<cairo_surface_t*>(a.nativeSurface());
    auto* sb = static_cast<cairo_surface_t*>(b.nativeSurface());
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    return std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                       std::size_t(cairo_image_surface_get_stride(sa)) * std::size_t(a.height())) == 0;
}

// How many bytes of two surfaces differ, by how much at most, and the first pixel that does.
std::string differences(const Surface& a, const Surface& b) {
    const std::uint8_t* pa = cairo_image_surface_get_data(a.surface);
    const std::uint8_t* pb = cairo_image_surface_get_data(b.surface);
    int count = 0, most = 0;
    std::string first;
    for (int i = 0; i < SIDE * SIDE * 4; ++i) {
        const int d = std::abs(int(pa[i]) - int(pb[i]));
        if (d == 0)
            continue;
        if (count++ == 0)
            first = " first at " + std::to_string(i / 4 % SIDE) + "," + std::to_string(i / 4 / SIDE);
        most = std::max(most, d);
    }
    return std::to_string(count) + " bytes differ, by up to " + std::to_string(most) + first;
}

struct Case {
    Figure figure;
    double scale;
    double alpha;
    Background background;
    ClipKind clip;
    double rotation;
};

std::string describe(const Case& c) {
    return "figure " + std::to_string(int(c.figure)) + ", scale " + std::to_string(c.scale) + ", alpha " +
           std::to_string(c.alpha) + ", background " + std::to_string(int(c.background)) + ", clip " +
           std::to_string(int(c.clip)) + ", rotation " + std::to_string(c.rotation);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (Figure figure : {Figure::CIRCLE, Figure::ROUND_RECT, Figure::ELLIPSE, Figure::CURVED_POLYGON})
        for (double scale : {1.0, 2.0, 0.7, 0.76})
            for (double alpha : {0.35, 1.0, 0.5, 0.07})
                for (Background background :
                     {Background::OPAQUE, Background::TRANSLUCENT, Background::TRANSPARENT})
                    for (ClipKind clip :
                         {ClipKind::NONE, ClipKind::HOLDS, ClipKind::CUTS, ClipKind::FRACTIONAL})
                        cases.push_back(
                            {figure, scale, alpha, background, clip, cases.size() % 7 == 0 ? 0.5 : 0});
    return cases;
}

class CoverageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoverageCache::setBudget(CoverageCache::DEFAULT_BUDGET);
        CoverageCache::resetStats();
    }
};

// A shape moved about by fractions of a pixel and back by whole ones, drawn through the cache, is the
// very bytes cairo_fill makes: opaque and translucent colours over opaque, translucent and clear
// pixels, at several scales, turned, clipped or not; and it is drawn from kept coverage where the clip
// holds it.
TEST_F(CoverageCacheTest, AKeptFillIsByteForByteTheFillItself) {
    std::mt19937 random(26);
    std::uniform_real_distribution<double> fraction(0, 1);
    for (const Case& c : allCases()) {
        SCOPED_TRACE(describe(c));
        Graphics g;
        std::uint32_t color = random() & 0xFFFFFF;
        drawFigure(g, c.figure, random, color, c.alpha);
        const std::uint32_t seed = random();
        // Two sub-pixel places, each visited again moved by whole pixels.
        const double ax = 40 + fraction(random), ay = 44 + fraction(random);
        const double bx = 47 + fraction(random), by = 41 + fraction(random);
        const double places[][2] = {{ax, ay}, {bx, by}, {ax + 2, ay + 1}, {bx - 1, by + 3}, {ax + 1, ay - 2}};
        const auto before = CoverageCache::stats();
        std::uint64_t frame = 0;
        for (const auto& place : places) {
            cairo_matrix_t matrix;
            cairo_matrix_init_rotate(&matrix, c.rotation);
            matrix.xx *= c.scale;
            matrix.yx *= c.scale;
            matrix.xy *= c.scale;
            matrix.yy *= c.scale;
            matrix.x0 = place[0];
            matrix.y0 = place[1];
            ++frame;
            auto plain = drawn(g, matrix, c.background, c.clip, 0, seed);
            auto kept = drawn(g, matrix, c.background, c.clip, frame, seed);
            EXPECT_TRUE(*plain == *kept) << "frame " << frame << ": " << differences(*plain, *kept);
        }
        const auto after = CoverageCache::stats();
        bool exact = c.clip == ClipKind::NONE || c.clip == ClipKind::HOLDS;
        // The first place is not a move; the second and third are missed; the last two are hits.
        EXPECT_EQ(after.hits - before.hits, exact ? 2u : 0u);
        EXPECT_EQ(after.misses - before.misses, exact ? 2u : 0u);
    }
}

// Inside a group, whose surface is offset from the target, and with another operator, the fill is
// cairo's own.
TEST_F(CoverageCacheTest, AGroupOrAnotherOperatorIsFilledAsUsual) {
    Graphics g;
    g.beginFill(0x3366CC, 0.6);
    g.drawCircle(0, 0, 10);
    for (int mode = 0; mode < 2; ++mode) {
        for (std::uint64_t frame = 1; frame <= 4; ++frame) {
            auto target = surfaceWith(Background::OPAQUE, 7);
            cairo_t* cr = cairo_create(target->surface);
            cairo_rectangle(cr, 10, 10, 60, 60);
            cairo_clip(cr);
            if (mode == 0)
                cairo_push_group(cr);
            else
                cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_translate(cr, 40 + 0.3 * double(frame % 2), 40);
            RenderContext context(cr);
            context.setCoverageFrame(frame);
            g.draw(context);
            if (mode == 0) {
                cairo_pop_group_to_source(cr);
                cairo_identity_matrix(cr);
                cairo_paint(cr);
            }
            cairo_destroy(cr);
        }
    }
    EXPECT_EQ(CoverageCache::stats().misses, 0u);
    EXPECT_EQ(CoverageCache::stats().bytes, 0u);
}

// A shape that stays where it is keeps nothing; a drawing that changes or goes lets go of what it kept;
// the budget bounds what all keep together, dropping the least recently used first.
TEST_F(CoverageCacheTest, OnlyMovingShapesKeepCoverageWithinTheBudgetAndUntilTheyChangeOrGo) {
    auto still = std::make_unique<Graphics>();
    still->beginFill(0xFFFFFF);
    still->drawCircle(0, 0, 12);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, 40.3, 40.6);
    for (std::uint64_t frame = 1; frame <= 5; ++frame)
        drawn(*still, at, Background::OPAQUE, ClipKind::NONE, frame, 1);
    EXPECT_EQ(CoverageCache::stats().bytes, 0u);

    auto moving = std::make_unique<Graphics>(*still);
    auto place = [](int step) {
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, 30 + step * 0.37, 40);
        return m;
    };
    for (int step = 0; step < 20; ++step)
        drawn(*moving, place(step), Background::OPAQUE, ClipKind::NONE, 10 + step, 1);
    const std::size_t twenty = CoverageCache::stats().bytes;
    EXPECT_GT(twenty, 0u);
    EXPECT_EQ(CoverageCache::stats().misses, 19u);

    // A budget of about five entries keeps the five drawn last: the first phases are drawn anew. (The
    // last place drawn is left for a later one: drawn there again straight away, the knob has not moved.)
    CoverageCache::setBudget(twenty / 19 * 5 + 10);
    EXPECT_LE(CoverageCache::stats().bytes, twenty / 19 * 5 + 10);
    CoverageCache::resetStats();
    for (int step : {18, 19, 1})
        drawn(*moving, place(step), Background::OPAQUE, ClipKind::NONE, 100 + step, 1);
    EXPECT_EQ(CoverageCache::stats().hits, 2u);
    EXPECT_EQ(CoverageCache::stats().misses, 1u);

    moving->clear();
    EXPECT_EQ(CoverageCache::stats().bytes, 0u);
    moving->beginFill(0xFFFFFF);
    moving->drawCircle(0, 0, 12);
    for (int step = 0; step < 3; ++step)
        drawn(*moving, place(step), Background::OPAQUE, ClipKind::NONE, 200 + step, 1);
    EXPECT_GT(CoverageCache::stats().bytes, 0u);
    moving.reset();
    EXPECT_EQ(CoverageCache::stats().bytes, 0u);
}

// A knob sliding along a bar by a fraction of a pixel a frame, in a renderer that draws only what
// changed: every frame is the picture a full redraw gives, and once its phases recur it is drawn from
// kept coverage.
TEST_F(CoverageCacheTest, ASlidingKnobLooksAsIfDrawnWholeEveryFrame) {
    for (double scale : {1.0, 0.76}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        auto root = std::make_shared<DisplayRoot>(200, 100);
        auto back = std::make_shared<Shape>();
        back->graphics().beginFill(0x1E1F24);
        back->graphics().drawRect(0, 0, 200, 100);
        auto bar = std::make_shared<Shape>();
        bar->graphics().beginFill(0x3A3D47);
        bar->graphics().drawRoundRect(20, 44, 160, 12, 12);
        auto knob = std::make_shared<Shape>();
        knob->graphics().beginFill(0x000000, 0.35);
        knob->graphics().drawCircle(0, 2, 20);
        knob->graphics().beginFill(0xCEDE00);
        knob->graphics().drawCircle(0, 0, 18);
        knob->graphics().beginFill(0x1E1F24);
        knob->graphics().drawCircle(0, 0, 6);
        knob->setPosition(40, 50);
        root->addChild(back);
        root->addChild(bar);
        root->addChild(knob);
        Renderer own(200, 100, scale);
        own.render(*root);
        CoverageCache::resetStats();
        for (int second = 0; second < 30; ++second) {
            // A quarter of a unit a second, back to the start every eight.
            knob->setX(40 + (second % 8) * 0.25);
            own.render(*root);
            Renderer fresh(200, 100, scale);
            fresh.render(*root);
            ASSERT_TRUE(sameBytes(own.frame(), fresh.frame())) << "second " << second;
        }
        EXPECT_GT(CoverageCache::stats().hits, 3u * 15);
    }
}

}  // namespace
}  // namespace platform
