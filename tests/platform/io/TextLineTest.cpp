/*
 * Checks that trimming strips spaces, tabs, carriage returns and newlines from both ends and
 * leaves inner blanks, such as the two in "tap  btn", alone.
 */
#include "platform/io/TextLine.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLineTest, TrimsBlanksAndLineEndsAtBothEndsOnly) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""}, {" \t\r\n", ""}, {"tap btn", "tap btn"}, {"\t tap  btn \r", "tap  btn"}, {"x\r\n", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::TextLine::trim(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
