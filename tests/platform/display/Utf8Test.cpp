/*
 * Checks UTF-8 decoding into code points, encoding back and counting, first with well-formed
 * Spanish text and an emoji, then with malformed bytes.
 */
#include "platform/display/Utf8.h"

#include <gtest/gtest.h>

using platform::Utf8;

TEST(Utf8Test, DecodesSpanishAndRoundTrips) {
    const std::string text = "¿Año? ¡Sí! áéíóú ü ñ 😀";
    std::u32string chars = Utf8::decode(text);
    // The count is in code points: the emoji takes four bytes yet adds just one to the 22.
    EXPECT_EQ(chars.size(), 22u);
    EXPECT_EQ(chars[0], U'¿');
    EXPECT_EQ(chars[2], U'ñ');
    EXPECT_EQ(Utf8::encode(chars), text);
    EXPECT_EQ(Utf8::length(text), 22);
}

TEST(Utf8Test, MalformedBytesBecomeReplacementsOrAreDropped) {
    struct Case {
        std::string bytes;
        std::u32string replaced;
        std::u32string dropped;
    };
    const Case cases[] = {
        {"a\x80"
         "b",
         U"a\uFFFDb", U"ab"},                                    // stray continuation
        {"\xc3", U"\uFFFD", U""},                                // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD", U""},                      // overlong "/"
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD", U""},            // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", U""},  // above U+10FFFF
        {"\xc3"
         "a",
         U"\uFFFDa", U"a"},  // lead byte followed by ASCII
    };
    // Each rejected byte gives its own U+FFFD, so the three surrogate bytes decode to three;
    // passing true leaves them out, while length() counts as the replacing mode does.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::decode(c.bytes), c.replaced);
        EXPECT_EQ(Utf8::decode(c.bytes, true), c.dropped);
        EXPECT_EQ(Utf8::length(c.bytes), static_cast<int>(c.replaced.size()));
    }
}
