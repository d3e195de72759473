/*
 * Checks the reading of typed numbers with either a point or a comma as decimal separator, where
 * the whole text must be a number.
 */
#include "app/utils/NumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* text;
    // Without a value the text must be refused, which differs from reading it as 0.
    std::optional<double> value;
};

TEST(NumberTextTest, ReadsACommaAsTheDecimalSeparatorAndRefusesWhatIsNoNumber) {
    // A single separator may stand first or last, but not alone or twice. Forms such as 1e3, 0x10
    // and inf, which the C library's strtod accepts, are refused.
    const Case cases[] = {
        {"72", 72},
        {"72.5", 72.5},
        {"72,5", 72.5},
        {"7,5", 7.5},
        {"9,5", 9.5},
        {"72.", 72},
        {"72,", 72},
        {",5", 0.5},
        {"-70", -70},
        {"-7,5", -7.5},
        {"+80", 80},
        {" 80 ", 80},
        {"007", 7},
        {"0", 0},
        {"99999", 99999},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"-,", std::nullopt},
        {"7,,5", std::nullopt},
        {"7.2,5", std::nullopt},
        {"7-0", std::nullopt},
        {"--7", std::nullopt},
        {"7 5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"72kg", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        auto value = NumberText::read(c.text);
        // Stops at the first mismatch, so that below both optionals are known to hold a value.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

}  // namespace
