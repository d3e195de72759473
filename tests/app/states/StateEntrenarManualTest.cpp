/*
 * Checks how a field's text becomes an integer: blanks around it are ignored and unusable text
 * gives 0.
 */
#include "app/states/StateEntrenarManual.h"

#include <gtest/gtest.h>

namespace {

TEST(StateEntrenarManualTest, FieldsReadAsWholeNumbers) {
    // 99999999999999 doesn't fit 32 bits and is held at 2147483647; leading zeros don't change the
    // base.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"0", 0},
        {"0012", 12},
        {"9999", 9999},
        {" 75 ", 75},
        {"7 5", 0},
        {"-5", 0},
        {"1.5", 0},
        {"diez", 0},
        {"2147483647", 2147483647},
        {"99999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StateEntrenarManual::fieldValue(c.text), c.value);
    }
}

}  // namespace
