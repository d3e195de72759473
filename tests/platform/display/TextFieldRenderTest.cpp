/*
 * Draws text fields into small cairo images and compares the pixels with what the fields report
 * about themselves. whiteField() builds a field with a white background, Picture paints it over
 * grey at (FIELD_X, FIELD_Y), and ink() reduces the image to the bounds and number of pixels that
 * differ clearly from a given colour. Expected positions are field coordinates shifted by FIELD_X
 * or FIELD_Y, usually with the gutter added. Many comparisons allow a few pixels, because glyphs
 * have soft edges and do not fill their advance exactly.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/render/RenderContext.h"
#include "platform/time/Scheduler.h"

using platform::DisplayRoot;
using platform::RenderContext;
using platform::Scheduler;
using platform::TextAlign;
using platform::TextField;
using platform::TextFieldType;
using platform::TextFormat;

namespace {

// A field of 320 by 80 placed at (20, 20) ends at (340, 100), which leaves a grey margin on all
// sides for checking what lies outside the box.
constexpr int W = 360, H = 120;
constexpr double FIELD_X = 20, FIELD_Y = 20;

struct Ink {
    // The bounds start inverted, so the first pixel found replaces all four through min and max.
    // With no ink they stay inverted, so check any() before relying on them.
    int left = W, top = H, right = -1, bottom = -1;  // inclusive pixel bounds
    int count = 0;
    bool any() const { return count > 0; }
    // right is inclusive, hence the + 1: ink in columns 10 to 19 has its centre at 15.
    double centerX() const { return (left + right + 1) / 2.0; }
};

// Draws the field at (FIELD_X, FIELD_Y) over a mid-grey image, the way the renderer does.
class Picture {
public:
    // The box is kept in image pixels and cut off at the image's right and bottom edges, so that
    // ink() stays inside the pixel data. A field 150 wide at scale 2 covers columns 40 to 339.
    explicit Picture(const TextField& field, double scale = 1.0)
        : _boxLeft(int(FIELD_X * scale)),
          _boxTop(int(FIELD_Y * scale)),
          _boxRight(std::min(W, int((FIELD_X + field.width()) * scale))),
          _boxBottom(std::min(H, int((FIELD_Y + field.height()) * scale))) {
        _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cairo_t* cr = cairo_create(_surface);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_paint(cr);
        // Scaling comes before translating, so the offset is scaled as well: at scale 2 the field
        // starts at pixel 40, which matches _boxLeft. The other order would leave it at 20.
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, FIELD_X, FIELD_Y);
        RenderContext context(cr);
        context.setDeviceScale(scale);
        cairo_save(cr);
        field.drawContent(context);
        cairo_restore(cr);
        cairo_destroy(cr);
        // pixel() reads the surface's memory directly, and cairo requires a flush before such
        // access.
        cairo_surface_flush(_surface);
    }
    ~Picture() { cairo_surface_destroy(_surface); }
    // The destructor destroys the surface, so a copied Picture would destroy it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    std::uint32_t pixel(int x, int y) const {
        // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels. An
        // ARGB32 pixel reads as 0xAARRGGBB whatever the machine's byte order.
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(_surface) +
                                                           y * cairo_image_surface_get_stride(_surface));
        return row[x];
    }
    // Pixels far from the colour `rgb`, inside the field's box (or in the whole image).
    Ink ink(std::uint32_t rgb, bool wholeImage = false) const {
        Ink ink;
        for (int y = wholeImage ? 0 : _boxTop; y < (wholeImage ? H : _boxBottom); ++y) {
            for (int x = wholeImage ? 0 : _boxLeft; x < (wholeImage ? W : _boxRight); ++x) {
                std::uint32_t p = pixel(x, y);
                int diff = std::abs(int((p >> 16) & 0xFF) - int((rgb >> 16) & 0xFF)) +
                           std::abs(int((p >> 8) & 0xFF) - int((rgb >> 8) & 0xFF)) +
                           std::abs(int(p & 0xFF) - int(rgb & 0xFF));
                // The sum of the three channel differences runs from 0 to 765. Against white, a
                // grey of 189 gives 198 and is skipped, while 188 gives 201 and counts, so the
                // faint edges of glyphs are ignored but the grey backdrop (381) is not.
                if (diff < 200)
                    continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
        return ink;
    }
    // Keeps a picture to look at when the tests run from the build.
    void save(const char* name) const {
        if (const char* dir = std::getenv("TORNEVIK_BINARY_DIR"))
            cairo_surface_write_to_png(_surface, (std::string(dir) + "/" + name).c_str());
    }

private:
    int _boxLeft, _boxTop, _boxRight, _boxBottom;
    cairo_surface_t* _surface;
};

std::shared_ptr<TextField> whiteField(const std::string& text, double size = 30) {
    auto tf = std::make_shared<TextField>();
    TextFormat format;
    // Only the size is set here; the format's other values stay unset and leave the field's
    // defaults in place.
    format.size = size;
    tf->setDefaultTextFormat(format);
    tf->setWidth(320);
    tf->setHeight(80);
    tf->setBackground(true);
    tf->setText(text);
    return tf;
}

}  // namespace

TEST(TextFieldRenderTest, SpanishTextIsDrawnWhereItIsMeasured) {
    auto tf = whiteField("¿Qué tal? Ñandú");
    Picture picture(*tf);
    picture.save("textfield-spanish.png");
    // The background fills the box exactly.
    EXPECT_EQ(picture.pixel(int(FIELD_X) + 1, int(FIELD_Y) + 1), 0xFFFFFFFFu);
    // The box covers columns 20 to 339 and rows 20 to 99, so (338, 98) is still white and column
    // 341 is already backdrop.
    EXPECT_EQ(picture.pixel(int(FIELD_X) + 318, int(FIELD_Y) + 78), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(int(FIELD_X) - 1, int(FIELD_Y) - 1), 0xFF808080u);
    EXPECT_EQ(picture.pixel(int(FIELD_X) + 321, int(FIELD_Y) + 40), 0xFF808080u);
    Ink ink = picture.ink(0xFFFFFF);
    ASSERT_TRUE(ink.any());
    const double left = FIELD_X + TextField::GUTTER, top = FIELD_Y + TextField::GUTTER;
    EXPECT_NEAR(ink.left, left, 3);
    // The + 1 turns the inclusive last column into an edge that can be compared with a width.
    EXPECT_NEAR(ink.right + 1, left + tf->textWidth(), 4);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + tf->textHeight());
    // The accents and the tilde reach above the capitals.
    EXPECT_LT(ink.top, top + 6);
}

TEST(TextFieldRenderTest, AccentsAreDrawnAboveTheirLetters) {
    Ink plain = Picture(*whiteField("E")).ink(0xFFFFFF);
    Ink accented = Picture(*whiteField("É")).ink(0xFFFFFF);
    ASSERT_TRUE(plain.any() && accented.any());
    EXPECT_LT(accented.top, plain.top - 3);
    // An equal bottom row shows that the accent adds ink above the letter without moving the
    // baseline.
    EXPECT_EQ(accented.bottom, plain.bottom);
    EXPECT_GT(accented.count, plain.count);
}

TEST(TextFieldRenderTest, AlignmentPlacesEachParagraph) {
    struct Case {
        TextAlign align;
        double expectedCenter;
    };
    auto probe = whiteField("Hola");
    const double inner = 320 - 2 * TextField::GUTTER;
    const double w = probe->textWidth();
    const double start = FIELD_X + TextField::GUTTER;
    // Each expected value is the centre of the word: half its width in from the left or right
    // inner edge, or the middle of the space between the gutters.
    const Case cases[] = {{TextAlign::LEFT, start + w / 2},
                          {TextAlign::CENTER, start + inner / 2},
                          {TextAlign::RIGHT, start + inner - w / 2}};
    for (const Case& c : cases) {
        auto tf = whiteField("Hola");
        TextFormat format;
        format.align = c.align;
        tf->setTextFormat(format);
        Ink ink = Picture(*tf).ink(0xFFFFFF);
        EXPECT_NEAR(ink.centerX(), c.expectedCenter, 3) << int(c.align);
    }
}

TEST(TextFieldRenderTest, ColourComesFromTheFormat) {
    auto tf = whiteField("");
    tf->setHtmlText("<font color=\"#FF0000\">████</font>");
    Picture picture(*tf);
    Ink ink = picture.ink(0xFFFFFF);
    ASSERT_TRUE(ink.any());
    // The block characters fill their cells, so the pixel at the centre of the ink carries the
    // pure text colour, with no blending at an edge.
    std::uint32_t middle = picture.pixel(int(ink.centerX()), (ink.top + ink.bottom) / 2);
    EXPECT_EQ(middle, 0xFFFF0000u);
}

TEST(TextFieldRenderTest, ScrolledLinesAreNotDrawnAndTextIsClipped) {
    auto tf = whiteField("A\nB\nC");
    // The height leaves room for one of the three lines plus both gutters, and one unit to spare
    // for rounding.
    tf->setHeight(tf->textHeight() / 3 + 2 * TextField::GUTTER + 1);
    // Scroll positions count from 1, so 2 puts "B" at the top, where a field holding just "B"
    // draws it.
    tf->setScrollV(2);
    Ink scrolled = Picture(*tf).ink(0xFFFFFF);
    auto onlyB = whiteField("B");
    onlyB->setHeight(tf->height());
    Ink b = Picture(*onlyB).ink(0xFFFFFF);
    ASSERT_TRUE(b.any());
    EXPECT_EQ(scrolled.left, b.left);
    EXPECT_EQ(scrolled.right, b.right);
    EXPECT_NEAR(scrolled.top, b.top, 1);
    EXPECT_NEAR(scrolled.count, b.count, b.count / 10);
    // Nothing below the box.
    Ink grey = Picture(*tf).ink(0x808080, true);
    EXPECT_LE(grey.bottom, FIELD_Y + tf->height());
}

TEST(TextFieldRenderTest, PasswordShowsBullets) {
    auto secret = whiteField("clave");
    secret->setDisplayAsPassword(true);
    auto bullets = whiteField("•••••");
    Ink a = Picture(*secret).ink(0xFFFFFF);
    Ink b = Picture(*bullets).ink(0xFFFFFF);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Five letters must give the same picture as five typed bullets, while text() still returns
    // the real content.
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(secret->text(), "clave");
}

TEST(TextFieldRenderTest, DrawsAtAnyScale) {
    auto tf = whiteField("Año", 20);
    // The smaller box is needed for scale 2: it then ends at pixel (340, 120), just within the
    // image, where the default 320 by 80 would be cut off.
    tf->setWidth(150);
    tf->setHeight(40);
    Ink one = Picture(*tf, 1.0).ink(0xFFFFFF);
    Ink two = Picture(*tf, 2.0).ink(0xFFFFFF);
    // Widths and heights are compared instead of positions, since the field's offset grows with
    // the scale as well.
    EXPECT_NEAR(two.right - two.left, 2 * (one.right - one.left), 3);
    EXPECT_NEAR(two.bottom - two.top, 2 * (one.bottom - one.top), 3);
}

TEST(TextFieldRenderTest, CaretAndSelectionAreDrawnOnlyWhileFocused) {
    // With the virtual clock the caret's blinking moves on only through advance(), so its state at
    // each drawing does not depend on how fast the test runs.
    Scheduler::instance().useVirtualClock();
    auto root = std::make_shared<DisplayRoot>(640, 1136);
    auto tf = whiteField("abc");
    tf->setType(TextFieldType::INPUT);
    root->addChild(tf);
    // The caret is expected just after the last letter, beyond the ink of the text itself, so the
    // rightmost ink column tells whether it is drawn.
    const int textRight = int(FIELD_X + TextField::GUTTER + tf->textWidth());
    Ink unfocused = Picture(*tf).ink(0xFFFFFF);
    EXPECT_LT(unfocused.right, textRight);

    root->setFocus(tf);
    Picture caretOn(*tf);
    caretOn.save("textfield-caret.png");
    Ink on = caretOn.ink(0xFFFFFF);
    EXPECT_NEAR(on.right, textRight, 1);
    // The caret spans the line's height.
    int column = 0;
    // Counts dark pixels down the caret's column. White (255) and the backdrop (128) both have a
    // blue value above 100, so neither adds to the count.
    for (int y = 0; y < H; ++y)
        column += (caretOn.pixel(on.right, y) & 0xFF) < 100;
    EXPECT_GE(column, int(tf->textHeight() * 0.8));

    // One blink period hides the caret and a second one brings it back.
    Scheduler::instance().advance(TextField::CARET_BLINK_MS);
    EXPECT_LT(Picture(*tf).ink(0xFFFFFF).right, textRight);
    Scheduler::instance().advance(TextField::CARET_BLINK_MS);
    EXPECT_NEAR(Picture(*tf).ink(0xFFFFFF).right, textRight, 1);

    // A selection is shown behind the text, and the caret is not.
    tf->setSelection(0, 2);
    Picture selected(*tf);
    selected.save("textfield-selection.png");
    int highlighted = 0;
    // Counts exact matches of the selection colour, so pixels where the highlight blends with a
    // glyph are left out.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            highlighted += selected.pixel(x, y) == (0xFF000000u | TextField::SELECTION_COLOR);
    EXPECT_GT(highlighted, 200);
    root->setFocus(nullptr);
    Picture blurred(*tf);
    highlighted = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            highlighted += blurred.pixel(x, y) == (0xFF000000u | TextField::SELECTION_COLOR);
    EXPECT_EQ(highlighted, 0);
    // The scheduler is a single shared instance, so the virtual clock must not stay behind for
    // tests that run later in the same process.
    Scheduler::instance().reset();
}

TEST(TextFieldRenderTest, EachParagraphHasItsOwnAlignment) {
    auto tf = whiteField("", 16);
    tf->setMultiline(true);
    tf->setWordWrap(true);
    tf->setHtmlText(
        "<p align=\"left\"><b>Izq</b></p><p align=\"right\"><font color=\"#CC0000\">Der</font></p><p "
        "align=\"center\"><u>Centro</u> <i>cursiva</i> ñandú</p>");
    // The line height below is a third of the text height, which holds only with exactly three
    // lines, so the test stops here otherwise.
    ASSERT_EQ(tf->numLines(), 3);
    Picture picture(*tf);
    picture.save("textfield-html.png");
    const double lineHeight = tf->textHeight() / 3;
    const double inner = 320 - 2 * TextField::GUTTER;
    const double start = FIELD_X + TextField::GUTTER;
    Ink first, second, third;
    for (int y = int(FIELD_Y); y < int(FIELD_Y + 80); ++y) {
        for (int x = int(FIELD_X); x < int(FIELD_X + 320); ++x) {
            std::uint32_t p = picture.pixel(x, y);
            // Blue alone separates text from background: both the black text and the #CC0000 word
            // have a blue value of 0, and white has 255.
            if ((p & 0xFF) > 100)
                continue;  // white, or the light edge of a glyph
            // Rows in the top gutter give a small negative quotient, which the conversion to int
            // rounds towards zero, so they go to the first line.
            int line = int((y - FIELD_Y - TextField::GUTTER) / lineHeight);
            Ink& ink = line == 0 ? first : line == 1 ? second : third;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ++ink.count;
        }
    }
    ASSERT_TRUE(first.any() && second.any() && third.any());
    EXPECT_NEAR(first.left, start, 3);
    EXPECT_NEAR(second.right + 1, start + inner, 3);
    EXPECT_NEAR(third.centerX(), start + inner / 2, 4);
}

// A changing clock's damage is the area around its lines, not its whole box: every pixel the field
// changes lies in paintedBounds() (at any scale, italic or not), which is narrower than the box.
TEST(TextFieldRenderTest, PaintedBoundsHoldEveryChangedPixelAndOnlyTheBoxWithABackground) {
    for (double scale : {1.0, 2.0}) {
        for (bool italic : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << (italic ? ", italic" : ""));
            auto tf = std::make_shared<TextField>();
            TextFormat format;
            format.size = 30;
            // White text without a background lies directly on the grey, so any pixel that is no
            // longer 0xFF808080 was changed by the field.
            format.color = 0xFFFFFF;
            format.bold = true;
            format.italic = italic;
            format.align = TextAlign::CENTER;
            tf->setDefaultTextFormat(format);
            tf->setWidth(150);
            tf->setHeight(40);
            tf->setText("1:15 fj");
            const platform::Rect painted = tf->paintedBounds();
            EXPECT_LT(painted.width, tf->contentBounds().width);
            Picture picture(*tf, scale);
            int outside = 0;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    // dx and dy are the pixel's top left corner in field units, and the pixel
                    // extends 1 / scale from there. At scale 2, column 41 covers 0.5 to 1.0. A
                    // pixel counts as inside when it overlaps the painted area at all, so a partly
                    // covered edge pixel is accepted.
                    const double dx = x / scale - FIELD_X, dy = y / scale - FIELD_Y;
                    const bool inPainted = dx + 1 / scale > painted.x && dx < painted.right() &&
                                           dy + 1 / scale > painted.y && dy < painted.bottom();
                    if (picture.pixel(x, y) != 0xFF808080u && !inPainted)
                        ++outside;
                }
            }
            EXPECT_EQ(outside, 0);
            tf->setBackground(true);
            // A background paints the whole box, so the painted area has to grow to match it.
            EXPECT_EQ(tf->paintedBounds(), tf->contentBounds());
        }
    }
}
