/*
 * Checks that a text too wide for its field is shrunk to fit and kept at the same height, and that
 * a shorter text gets the original size and position back.
 */
#include "app/utils/FittedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::TextField;

// A right-aligned field as the chart's scale labels are drawn: room for five digits at size 20.
std::shared_ptr<TextField> scaleLabel() {
    auto field = std::make_shared<TextField>();
    platform::TextFormat format;
    format.size = 20;
    format.align = platform::TextAlign::RIGHT;
    field->setDefaultTextFormat(format);
    field->setWidth(66);
    field->setHeight(30);
    field->setPosition(10, 100);
    return field;
}

// The field keeps a gutter free on both sides, so the text has less room than the field's width.
double available(const TextField& field) {
    return field.width() - 2 * TextField::GUTTER;
}

// A smaller font lowers textHeight(), so the field's y has to grow for this value to stay the
// same.
double centre(const TextField& field) {
    return field.y() + field.textHeight() / 2;
}

TEST(FittedTextTest, ATextWiderThanTheFieldIsDrawnSmallerWholeAndLevel) {
    auto field = scaleLabel();
    FittedText fitted(field);
    fitted.setText("60");
    // The short text fits at full size and gives the height that the shrunken ones must keep.
    const double levelCentre = centre(*field);
    ASSERT_EQ(field->getTextFormat().size, 20);

    for (const std::string text : {"2147483647", "773094113", "123456"}) {
        SCOPED_TRACE(text);
        fitted.setText(text);
        EXPECT_EQ(field->text(), text);
        EXPECT_LE(field->textWidth(), available(*field));
        // Not needlessly small either: it takes most of the room.
        EXPECT_GT(field->textWidth(), available(*field) * 0.85);
        EXPECT_LT(*field->getTextFormat().size, 20);
        EXPECT_NEAR(centre(*field), levelCentre, 0.5);
        EXPECT_EQ(field->x(), 10);
    }
}

TEST(FittedTextTest, ATextThatFitsIsDrawnAtTheArtworksSizeAndPlace) {
    auto field = scaleLabel();
    FittedText fitted(field);
    // The long text comes first, so size and y have really been changed before they must return.
    fitted.setText("2147483647");
    fitted.setText("84");
    EXPECT_EQ(field->getTextFormat().size, 20);
    EXPECT_EQ(field->y(), 100);
    fitted.setText("");
    EXPECT_EQ(field->y(), 100);
}

TEST(FittedTextTest, WithoutAFieldNothingHappens) {
    FittedText fitted;
    fitted.setText("12");
    EXPECT_EQ(fitted.field(), nullptr);
}

}  // namespace
