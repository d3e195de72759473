#include "platform/display/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using platform::TextAlign;
using platform::TextAutoSize;
using platform::TextField;
using platform::TextFormat;

namespace {

// Leaves every other attribute unset, and an unset attribute doesn't override the value already in
// force.
TextFormat sized(double size) {
    TextFormat format;
    format.size = size;
    return format;
}

// The format has to come before the text, since a new default doesn't touch text already there.
// Word wrap stays off, so long text keeps to one line unless a test turns it on.
std::shared_ptr<TextField> field(const std::string& text, double size = 20) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(sized(size));
    tf->setText(text);
    return tf;
}

}  // namespace

// The fonts are loaded on a thread that then ends, as the program does while its window opens:
// text laid out afterwards on this thread still finds them, with the same metrics.
TEST(TextFieldTest, FontsLoadedOnAThreadThatEndedServeLaterLayouts) {
    std::thread loader(TextField::loadFonts);
    loader.join();
    auto plainN = field("nnnnnnnnnn");
    EXPECT_NEAR(plainN->textWidth(), 10 * 1298.0 / 2048 * 20, 1.5);
    TextFormat bold = sized(20);
    bold.bold = true;
    auto title = std::make_shared<TextField>();
    title->setDefaultTextFormat(bold);
    title->setText("nnnnnnnnnn");
    EXPECT_GT(title->textWidth(), plainN->textWidth());
}

// DejaVu Sans: an em of 2048 units, "n" advances 1298 units, a line is 1901 + 483 units high.
// Accented letters advance exactly as far as their base letters.
TEST(TextFieldTest, SpanishTextMeasuresLikeItsBaseLetters) {
    auto plainN = field("nnnnnnnnnn");
    // Ten advances at size 20 come to about 126.8 units, and the line height below to about 23.3.
    EXPECT_NEAR(plainN->textWidth(), 10 * 1298.0 / 2048 * 20, 1.5);
    EXPECT_NEAR(plainN->textHeight(), (1901.0 + 483) / 2048 * 20, 1.0);
    EXPECT_EQ(plainN->numLines(), 1);

    auto spanish = field("ññññññññññ");
    EXPECT_NEAR(spanish->textWidth(), plainN->textWidth(), 0.5);
    EXPECT_NEAR(spanish->textHeight(), plainN->textHeight(), 0.5);

    auto accents = field("áéíóúü¿¡");
    auto bases = field("aeiouu?!");
    // Guards the next comparison, which would also hold if both strings measured nothing.
    EXPECT_GT(accents->textWidth(), 40);
    // "¿" and "¡" are the turned "?" and "!": same advance.
    EXPECT_NEAR(accents->textWidth(), bases->textWidth(), 0.5);
    // Eight characters, although they take sixteen bytes in UTF-8.
    EXPECT_EQ(accents->length(), 8);
    EXPECT_EQ(accents->text(), "áéíóúü¿¡");
}

TEST(TextFieldTest, SizeAndBoldChangeTheMetrics) {
    auto small = field("Pequeño", 10);
    auto large = field("Pequeño", 40);
    EXPECT_NEAR(large->textWidth(), 4 * small->textWidth(), 2.0);
    EXPECT_NEAR(large->textHeight(), 4 * small->textHeight(), 2.0);
    auto bold = field("Pequeño", 10);
    // Sets only the weight, so the size stays at 10 and any extra width comes from the bold face.
    TextFormat b;
    b.bold = true;
    bold->setTextFormat(b);
    EXPECT_GT(bold->textWidth(), small->textWidth() + 1);
}

TEST(TextFieldTest, EmptyFieldHasOneLineOfTheDefaultFormat) {
    auto empty = field("", 20);
    EXPECT_EQ(empty->numLines(), 1);
    EXPECT_EQ(empty->textWidth(), 0);
    // An empty field keeps the height of a full line, the same as one holding a letter.
    EXPECT_NEAR(empty->textHeight(), field("x", 20)->textHeight(), 0.01);
}

TEST(TextFieldTest, WordWrapBreaksAtTheBoxWidth) {
    auto tf = field("Mañana correré cinco kilómetros más", 20);
    // Narrowing the box alone breaks nothing; lines are split only once word wrap is on.
    tf->setWidth(150);
    EXPECT_EQ(tf->numLines(), 1);
    tf->setWordWrap(true);
    EXPECT_GE(tf->numLines(), 3);
    std::string joined;
    // Line indices start at 0, unlike scroll positions, which start at 1.
    for (int i = 0; i < tf->numLines(); ++i)
        joined += tf->getLineText(i);
    // Wrapping only breaks lines: every character is on exactly one line, no word is cut.
    EXPECT_EQ(joined, tf->text());
    for (int i = 0; i < tf->numLines(); ++i) {
        std::string line = tf->getLineText(i);
        // The space at a break stays at the end of the line it closes, which is why joining the
        // lines gives back the text unchanged.
        EXPECT_TRUE(line.back() == ' ' || i == tf->numLines() - 1) << line;
    }
    EXPECT_LE(tf->textWidth(), 150 - 2 * TextField::GUTTER + 0.5);
    // An index outside the lines gives an empty string, not an error.
    EXPECT_EQ(tf->getLineText(-1), "");
    EXPECT_EQ(tf->getLineText(99), "");
    // A wider box re-wraps.
    tf->setWidth(2000);
    EXPECT_EQ(tf->numLines(), 1);
}

TEST(TextFieldTest, LineBreaksAndLeading) {
    // "\r\n" counts as one break, and a lone "\r" or "\n" as one each, so there are four lines.
    // All of them are stored as "\n".
    auto tf = field("uno\r\ndos\rtres\ncuatro", 20);
    EXPECT_EQ(tf->numLines(), 4);
    EXPECT_EQ(tf->text(), "uno\ndos\ntres\ncuatro");
    EXPECT_EQ(tf->getLineText(2), "tres");
    double plain = tf->textHeight();
    TextFormat leading;
    leading.leading = 10;
    tf->setTextFormat(leading);
    // Leading is added between lines, so four lines gain three gaps of 10, or 30 units, and not
    // 40.
    EXPECT_NEAR(tf->textHeight(), plain + 3 * 10, 0.5);
}

TEST(TextFieldTest, ScrollsByLines) {
    auto tf = field("1\n2\n3\n4\n5", 20);
    double line = field("1", 20)->textHeight();
    // The extra unit keeps rounding from pushing the second line out of view.
    tf->setHeight(2 * line + 2 * TextField::GUTTER + 1);  // two whole lines fit
    EXPECT_EQ(tf->scrollV(), 1);
    EXPECT_EQ(tf->bottomScrollV(), 2);
    // The last position is the one that shows the final line at the bottom: 5 lines - 2 visible +
    // 1 = 4.
    EXPECT_EQ(tf->maxScrollV(), 4);
    tf->setScrollV(3);
    EXPECT_EQ(tf->scrollV(), 3);
    EXPECT_EQ(tf->bottomScrollV(), 4);
    // Positions out of range are pulled to the nearest end, here 4, and below from -3 to 1.
    tf->setScrollV(99);
    EXPECT_EQ(tf->scrollV(), 4);
    EXPECT_EQ(tf->bottomScrollV(), 5);
    tf->setScrollV(-3);
    EXPECT_EQ(tf->scrollV(), 1);
    tf->setScrollV(4);
    // Less text: the scroll position follows.
    tf->setText("1\n2\n3");
    // With three lines the limit drops to 3 - 2 + 1 = 2, and the position is brought down from 4
    // with it.
    EXPECT_EQ(tf->maxScrollV(), 2);
    EXPECT_EQ(tf->scrollV(), 2);
    // A box taller than the text never scrolls.
    tf->setHeight(500);
    EXPECT_EQ(tf->maxScrollV(), 1);
    EXPECT_EQ(tf->bottomScrollV(), 3);
}

TEST(TextFieldTest, AutoSizeFollowsTheTextAndKeepsItsEdge) {
    struct Case {
        TextAutoSize mode;
        double expectedX;  // for a box that shrinks from 300 to w, starting at x = 100
    };
    auto probe = field("Título", 20);
    double w = probe->textWidth() + 2 * TextField::GUTTER;
    double h = probe->textHeight() + 2 * TextField::GUTTER;
    // If w were 80, the box would lose 220 units: x stays at 100 for LEFT, moves to 210 for CENTER
    // and to 320 for RIGHT, where the right edge stays at 400.
    const Case cases[] = {{TextAutoSize::LEFT, 100},
                          {TextAutoSize::CENTER, 100 + (300 - w) / 2},
                          {TextAutoSize::RIGHT, 100 + (300 - w)}};
    for (const Case& c : cases) {
        auto tf = field("Título", 20);
        tf->setWidth(300);
        tf->setX(100);
        // Position and width must be set first, because resizing shifts x from where it then
        // stands.
        tf->setAutoSize(c.mode);
        EXPECT_NEAR(tf->width(), w, 0.01);
        EXPECT_NEAR(tf->height(), h, 0.01);
        EXPECT_NEAR(tf->x(), c.expectedX, 0.01);
    }
    // With word wrap only the height follows.
    auto wrapped = field("uno dos tres cuatro cinco seis siete", 20);
    wrapped->setWidth(120);
    wrapped->setWordWrap(true);
    wrapped->setAutoSize(TextAutoSize::LEFT);
    EXPECT_EQ(wrapped->width(), 120);
    EXPECT_NEAR(wrapped->height(), wrapped->textHeight() + 2 * TextField::GUTTER, 0.01);
    EXPECT_GT(wrapped->numLines(), 2);
    wrapped->setText("uno");
    // Shorter text shrinks the box to one line again, so it matches the probe, which has the same
    // font size.
    EXPECT_NEAR(wrapped->height(), probe->textHeight() + 2 * TextField::GUTTER, 0.5);
}

TEST(TextFieldTest, HtmlTextSetsFormatsAndPlainText) {
    auto tf = std::make_shared<TextField>();
    tf->setHtmlText("<p align=\"center\"><b>Sí</b>, <font color=\"#FF0000\" size=\"30\">señor</font></p>");
    EXPECT_EQ(tf->text(), "Sí, señor");
    // Ranges take in the start and leave out the end: 0 to 2 is "Sí", and 4 to 9 is "señor".
    EXPECT_EQ(tf->getTextFormat(0, 2).bold, true);
    EXPECT_EQ(tf->getTextFormat(4, 9).color, 0xFF0000u);
    EXPECT_EQ(tf->getTextFormat(4, 9).size, 30.0);
    EXPECT_EQ(tf->getTextFormat(0, 9).align, TextAlign::CENTER);
    // Mixed values are unset, shared ones stay.
    TextFormat mixed = tf->getTextFormat(0, 9);
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_FALSE(mixed.size.has_value());
    EXPECT_EQ(mixed.italic, false);
    // The bigger run makes the line taller than the default 12 units.
    EXPECT_GT(tf->textHeight(), 30);
    // And the HTML read back gives the same text and looks.
    auto copy = std::make_shared<TextField>();
    copy->setHtmlText(tf->htmlText());
    EXPECT_EQ(copy->text(), tf->text());
    EXPECT_EQ(copy->getTextFormat(4, 9).color, 0xFF0000u);
    EXPECT_EQ(copy->getTextFormat(0, 2).bold, true);
    EXPECT_NEAR(copy->textWidth(), tf->textWidth(), 0.01);
    // Markup is never taken from plain text.
    tf->setText("<b>x</b>");
    EXPECT_EQ(tf->text(), "<b>x</b>");
    // Setting plain text also drops the bold that the earlier HTML brought in.
    EXPECT_EQ(tf->getTextFormat().bold, false);
}

TEST(TextFieldTest, DefaultFormatAppliesToTextSetLater) {
    auto tf = field("antes", 12);
    TextFormat red;
    red.color = 0xFF0000;
    tf->setDefaultTextFormat(red);
    // The text already present keeps its black; the new default shows only after the next
    // setText().
    EXPECT_EQ(tf->textColor(), 0x000000u);
    tf->setText("después");
    EXPECT_EQ(tf->textColor(), 0xFF0000u);
    // The red format carries no size, so the default is merged with it and keeps its 12.
    EXPECT_EQ(tf->getTextFormat().size, 12.0);
    // Changes both the present text and the default, as the next two checks show.
    tf->setTextColor(0x00FF00);
    EXPECT_EQ(tf->getTextFormat().color, 0x00FF00u);
    EXPECT_EQ(tf->defaultTextFormat().color, 0x00FF00u);
}

TEST(TextFieldTest, LetterSpacingWidensTheText) {
    auto tf = field("abcdef", 20);
    double before = tf->textWidth();
    TextFormat spaced;
    spaced.letterSpacing = 5;
    tf->setTextFormat(spaced);
    // Six letters at 5 units add 30. The tolerance also accepts 25, where the last letter gets no
    // spacing after it.
    EXPECT_NEAR(tf->textWidth(), before + 6 * 5, 5.5);
}

TEST(TextFieldTest, BadNumbersAndSizesAreRefused) {
    auto tf = field("x", 20);
    EXPECT_FALSE(tf->setWidth(-1));
    EXPECT_FALSE(tf->setWidth(std::nan("")));
    EXPECT_FALSE(tf->setHeight(1e12));
    // The refused calls leave the width at 100, its value before anything was set.
    EXPECT_EQ(tf->width(), 100);
    TextFormat bad;
    bad.size = std::nan("");
    bad.leading = INFINITY;
    tf->setTextFormat(bad);
    // Values that are not finite are ignored, and the size already in force stays.
    EXPECT_EQ(tf->getTextFormat().size, 20.0);
    bad.size = 1e9;
    tf->setDefaultTextFormat(bad);
    // A finite size that is too large is treated differently: it is cut down to the limit.
    EXPECT_EQ(tf->defaultTextFormat().size, TextFormat::MAX_SIZE);
    EXPECT_EQ(tf->getCharIndexAtPoint(NAN, 0), -1);
    // Invalid UTF-8 from the program is shown with replacement characters.
    tf->setText("a\xff");
    // The stray byte becomes one replacement character, which is three bytes long in UTF-8 but
    // counts as one.
    EXPECT_EQ(tf->length(), 2);
    EXPECT_EQ(tf->text(), "a\xEF\xBF\xBD");
}
