/*
 * Checks that TextScales limits the scaled fonts cairo keeps after text is drawn at many sizes,
 * without harming fonts still in use or changing later pictures. Drawing a field at a scale makes
 * TextScales note that scale, and the notes are shared by the whole process, so the zoom test
 * begins with a release. WatchedFont reports when cairo really frees a font.
 */
#include "platform/display/TextScales.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/TextField.h"

using platform::BitmapData;
using platform::Matrix;
using platform::TextField;
using platform::TextFormat;
using platform::TextScales;

namespace {

constexpr int W = 400, H = 160;

std::shared_ptr<TextField> title() {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.font = "DejaVu Sans";
    format.size = 60;
    format.bold = true;
    format.color = 0xFFFFFF;
    field->setDefaultTextFormat(format);
    field->setWidth(W);
    field->setHeight(H);
    field->setText("TORNEVIK");
    return field;
}

std::shared_ptr<BitmapData> drawn(const TextField& field, double scale) {
    auto picture = BitmapData::create(W, H, false, 0xFF1E1F24);
    picture->draw(field, Matrix::scaling(scale, scale));
    return picture;
}

bool samePixels(const BitmapData& a, const BitmapData& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y))
                return false;
    return true;
}

// A font of cairo's own whose end is seen: `gone` turns true when cairo frees it.
struct WatchedFont {
    cairo_scaled_font_t* font = nullptr;
    bool gone = false;

    // The caller owns one reference to the font and must destroy it. The face and options can go
    // at once, because the scaled font keeps what it needs of them.
    explicit WatchedFont(double size) {
        static const cairo_user_data_key_t KEY{};
        cairo_font_face_t* face =
            cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t matrix, ctm;
        cairo_matrix_init_scale(&matrix, size, size);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        font = cairo_scaled_font_create(face, &matrix, &ctm, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
        // Cairo runs this callback when it frees the font and writes through the stored address of
        // gone, so the WatchedFont must neither move nor end before its font does.
        cairo_scaled_font_set_user_data(font, &KEY, &gone,
                                        [](void* flag) { *static_cast<bool*>(flag) = true; });
    }
};

}  // namespace

TEST(TextScalesTest, ReleaseFreesTheFontsNoTextHoldsAndKeepsTheOthers) {
    WatchedFont unused(37.25), held(41.75);
    cairo_scaled_font_destroy(unused.font);  // cairo keeps it for a later use
    EXPECT_FALSE(unused.gone);

    TextScales::release();

    EXPECT_TRUE(unused.gone);
    EXPECT_FALSE(held.gone);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(held.font, &extents);
    EXPECT_EQ(cairo_scaled_font_status(held.font), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(extents.height, 0);
    cairo_scaled_font_destroy(held.font);
}

TEST(TextScalesTest, AZoomKeepsFewScalesAndAScreenAtRestReleasesNothing) {
    TextScales::release();
    auto field = title();
    for (int frame = 0; frame < 3; ++frame)
        drawn(*field, 1.5);
    // Three frames at the same scale are noted once, so there is nothing mixed to release.
    EXPECT_EQ(TextScales::scalesNoted(), 1u);
    EXPECT_FALSE(TextScales::releaseIfMixed());

    WatchedFont unused(29.5);
    cairo_scaled_font_destroy(unused.font);
    // The scales run from 1/30 to 1, all different, and the limit must hold after each frame, not
    // just at the end.
    for (int frame = 1; frame <= 30; ++frame) {
        drawn(*field, frame / 30.0);
        EXPECT_LE(TextScales::scalesNoted(), TextScales::MAX_SCALES);
    }
    EXPECT_TRUE(unused.gone) << "a zoom through 30 scales lets go of the fonts it no longer draws with";
    EXPECT_TRUE(TextScales::releaseIfMixed());
    EXPECT_EQ(TextScales::scalesNoted(), 0u);
}

TEST(TextScalesTest, TextDrawnAfterAReleaseIsTheSamePicture) {
    auto field = title();
    auto before = drawn(*field, 1.69);
    // Twelve other scales come between the two pictures, so the second one is drawn after both a
    // mix of scales and a release.
    for (int frame = 1; frame <= 12; ++frame)
        drawn(*field, frame / 12.0);
    TextScales::release();
    auto after = drawn(*field, 1.69);
    EXPECT_TRUE(samePixels(*before, *after));
}
