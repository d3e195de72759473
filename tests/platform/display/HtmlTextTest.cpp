/*
 * Parses small pieces of HTML into StyledText and checks the resulting characters and the format
 * at chosen positions. Fixed examples cover tags, paragraphs, entities and bad attributes, and one
 * test writes the text back to HTML and parses it again. The last tests feed generated fragments,
 * raw bytes and very deep nesting, where what counts is that parsing ends and the output stays
 * bounded.
 */
#include "platform/display/HtmlText.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/display/Utf8.h"

using platform::HtmlText;
using platform::StyledText;
using platform::TextAlign;
using platform::TextFormat;
using platform::Utf8;

namespace {

std::string plain(const StyledText& text) {
    return Utf8::encode(text.chars());
}

// The format of the first occurrence of `needle` (UTF-8).
TextFormat formatOf(const StyledText& text, const std::string& needle) {
    // Searches by characters, not bytes, so the index fits formatAt even after accented letters.
    // Only the first match counts: in "nBBIUFG" the needle "B" finds position 1, while "BI" finds
    // position 2, the bold and italic part.
    size_t at = text.chars().find(Utf8::decode(needle));
    EXPECT_NE(at, std::u32string::npos) << needle;
    return text.formatAt(static_cast<int>(at), TextFormat::defaults());
}

}  // namespace

TEST(HtmlTextTest, AppliesTheSubset) {
    const TextFormat base = TextFormat::defaults();
    StyledText text = HtmlText::parse(
        "n<b>B<i>BI</i></b><u>U</u><font color=\"#ff8000\" size=\"20\" face=\"Arial\">F<font "
        "size=\"+4\" color='#0f0'>G</font></font>",
        base);
    EXPECT_EQ(plain(text), "nBBIUFG");
    EXPECT_EQ(formatOf(text, "n"), base);
    EXPECT_EQ(formatOf(text, "B").bold, true);
    EXPECT_EQ(formatOf(text, "B").italic, false);
    EXPECT_EQ(formatOf(text, "BI").italic, true);
    EXPECT_EQ(formatOf(text, "BI").bold, true);
    EXPECT_EQ(formatOf(text, "U").underline, true);
    EXPECT_EQ(formatOf(text, "U").bold, false);
    TextFormat f = formatOf(text, "F");
    EXPECT_EQ(f.color, 0xFF8000u);
    EXPECT_EQ(f.size, 20.0);
    EXPECT_EQ(f.font, "Arial");
    TextFormat g = formatOf(text, "G");
    // A signed size is relative to the enclosing font tag: 20 + 4. The face is not given on the
    // inner tag and is inherited.
    EXPECT_EQ(g.size, 24.0);
    // Each digit of the short form is doubled, so 0f0 reads as 00FF00.
    EXPECT_EQ(g.color, 0x00FF00u);
    EXPECT_EQ(g.font, "Arial");
}

TEST(HtmlTextTest, ParagraphsAndBreaks) {
    StyledText text = HtmlText::parse("<p align=\"center\">Título</p><p align='right'>dos<br/>tres</p>x",
                                      TextFormat::defaults());
    // A paragraph's end separates it from what follows, so x starts a new line, and it falls back
    // to the default alignment.
    EXPECT_EQ(plain(text), "Título\ndos\ntres\nx");
    EXPECT_EQ(formatOf(text, "Título").align, TextAlign::CENTER);
    EXPECT_EQ(formatOf(text, "tres").align, TextAlign::RIGHT);
    EXPECT_EQ(formatOf(text, "x").align, TextAlign::LEFT);
    // The empty paragraph still adds a line break after b, but no further one for its own end.
    EXPECT_EQ(plain(HtmlText::parse("a<p>b</p><p></p>", TextFormat::defaults())), "a\nb\n");
    // A CR LF pair counts as one break and a lone CR as another; tag names are matched without
    // regard to case.
    EXPECT_EQ(plain(HtmlText::parse("a\r\nb\rc<BR>d", TextFormat::defaults())), "a\nb\nc\nd");
}

TEST(HtmlTextTest, EntitiesAndLiteralText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Unknown or unfinished entities stay as written, but a complete number beyond the Unicode
    // range turns into U+FFFD, as does an invalid byte. A "<" that starts no complete tag is plain
    // text. Unknown tags vanish while their content stays, and a closing tag without a matching
    // open one does nothing.
    const Case cases[] = {
        {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", "a & b <c> \"d\" 'e'"},
        {"&#241;&#xF1;&#XD1;&nbsp;", "ññÑ\u00A0"},
        {"&unknown; &amp &#; &#xZZ; &#99999999999;", "&unknown; &amp &#; &#xZZ; \uFFFD"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"a <b", "a <b"},
        {"<unknown attr=1>kept</unknown><!-- gone -->", "kept"},
        {"</b></p></font>after", "after"},
        {"<b>x</i>y</b>z", "xyz"},
        {"<script>alert(1)</script>", "alert(1)"},
        {"bad \xff byte", "bad \uFFFD byte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(HtmlText::parse(c.html, TextFormat::defaults())), c.text) << c.html;
}

TEST(HtmlTextTest, ClosingTagClosesInnerTagsToo) {
    // The closing b ends the i opened inside it as well, so y is back to the default format.
    StyledText text = HtmlText::parse("<b><i>x</b>y", TextFormat::defaults());
    EXPECT_EQ(formatOf(text, "x").italic, true);
    EXPECT_EQ(formatOf(text, "y").italic, false);
    EXPECT_EQ(formatOf(text, "y").bold, false);
}

TEST(HtmlTextTest, BadAttributeValuesAreIgnored) {
    StyledText text = HtmlText::parse(
        "<font color=\"red\" size=\"big\">a</font><font size=\"99999\">b</font><font size=\"-50\">c</font>",
        TextFormat::defaults());
    EXPECT_EQ(formatOf(text, "a").color, 0x000000u);
    // Unreadable values leave the inherited format untouched, here the default size of 12.
    EXPECT_EQ(formatOf(text, "a").size, 12.0);
    // Numbers out of range are clamped rather than ignored. The -50 below is relative to 12 and so
    // ends at the minimum.
    EXPECT_EQ(formatOf(text, "b").size, TextFormat::MAX_SIZE);
    EXPECT_EQ(formatOf(text, "c").size, TextFormat::MIN_SIZE);
}

TEST(HtmlTextTest, WrittenHtmlReadsBackToTheSameText) {
    const TextFormat base = TextFormat::defaults();
    StyledText text = HtmlText::parse(
        "<p align=\"center\"><b>Año</b> &lt;nuevo&gt; & \"más\"</p><p><font color=\"#123456\" size=\"30\" "
        "face=\"DejaVu Serif\"><i><u>¿Qué?</u></i></font></p>",
        base);
    // Compares text and formats instead of the markup, because the written HTML may spell the same
    // text differently.
    StyledText again = HtmlText::parse(HtmlText::toHtml(text, base), base);
    // Must hold before the loop, which uses one index for both texts.
    ASSERT_EQ(plain(again), plain(text));
    for (int i = 0; i < text.length(); ++i) {
        // The format of a line break itself is not compared, only that of the characters around
        // it.
        if (text.chars()[i] != U'\n') {
            EXPECT_EQ(again.formatAt(i, base), text.formatAt(i, base)) << i;
        }
    }
}

// Generated input under the sanitizers: nothing crashes, nothing hangs, and the output is never
// longer than the input (every character of the output comes from at least one of the input).
TEST(HtmlTextTest, GeneratedInputNeverBreaksTheParser) {
    // A fixed seed and plain modulo make the sequence the same on each run, so a failure can be
    // repeated.
    std::mt19937 random(4242);
    const char* pieces[] = {"<",  ">",        "</",   "/>",     "<b>",    "</b>",  "<i>",    "<u>",
                            "<p", " align=",  "\"",   "'",      "center", "<font", " size=", "+9",
                            "-9", " color=#", "fff",  " face=", "<br>",   "&",     "&#",     "&#x",
                            ";",  "amp",      "ñ",    "\xc3",   "\xff",   "a",     " ",      "\n",
                            "\r", "</font>",  "</p>", "<!--",   "-->",    "=",     "<p/>",   "<b/>"};
    for (int round = 0; round < 3000; ++round) {
        std::string html;
        int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            html += pieces[random() % std::size(pieces)];
        StyledText text = HtmlText::parse(html, TextFormat::defaults());
        // Compares characters with input bytes and leaves room for one extra; the input is printed
        // to reproduce a failure.
        ASSERT_LE(text.length(), static_cast<int>(html.size()) + 1) << html;
        (void)HtmlText::toHtml(text, TextFormat::defaults());
    }
    for (int round = 0; round < 100; ++round) {
        // Up to 4999 arbitrary bytes, which can include zeros, so the length has to come from the
        // string and not from a terminator.
        std::string bytes(random() % 5000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        StyledText text = HtmlText::parse(bytes, TextFormat::defaults());
        ASSERT_LE(text.length(), static_cast<int>(bytes.size()) + 1);
    }
}

TEST(HtmlTextTest, DeepNestingAndManyFormatsStayCheap) {
    std::string html;
    // The size changes with each x, so neighbouring characters never share a format and the text
    // needs a great many separate runs.
    for (int i = 0; i < 20000; ++i)
        html += "<font size=\"" + std::to_string(1 + i % 900) + "\">x";
    for (int i = 0; i < 20000; ++i)
        html += "<b>";
    html += "end";
    StyledText text = HtmlText::parse(html, TextFormat::defaults());
    // 20000 times x plus the three letters of "end".
    EXPECT_EQ(text.length(), 20003);
    // Tags beyond the depth limit are ignored: the text is still read.
    EXPECT_EQ(text.formatAt(20002, TextFormat::defaults()).bold, false);
}
