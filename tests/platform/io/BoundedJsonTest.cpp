/*
 * Checks that a JSON parser caps nesting at 512 levels and says why it refuses a text. A table
 * pairs inputs with the expected outcome and a fragment of the error, and a final round trip
 * compares lengths for a document right at the cap.
 */
#include "platform/io/BoundedJson.h"

#include <gtest/gtest.h>

using platform::BoundedJson;

namespace {

std::string nested(int depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += "1";
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(BoundedJsonTest, NestingIsBoundedAndBracketsInTextsDoNotCount) {
    std::string objects;
    for (int i = 0; i < 513; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(513, '}');
    struct Case {
        std::string text;
        bool parsed;
        const char* reason;
    };
    // The text full of brackets ends in an escaped quote, so a scanner that took that quote for
    // the end of the text would miscount what follows. The real depth there is 2.
    const Case cases[] = {
        {nested(512), true, ""},
        {nested(513), false, "nested deeper than 512 levels"},
        {nested(200000), false, "nested deeper than 512 levels"},
        {objects, false, "nested deeper than 512 levels"},
        {"[" + nested(1) + ",\"" + std::string(2000, '[') + "\\\"\"]", true, ""},
        {"{\"a\": [1, 2", false, "is not valid JSON"},
        {"", false, "is not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto value = BoundedJson::parse(c.text, error);
        EXPECT_EQ(value.has_value(), c.parsed) << c.text.substr(0, 40) << ": " << error;
        if (!c.parsed) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    std::string error;
    // 512 opening brackets, one digit and 512 closing ones make 1025 characters.
    EXPECT_EQ(BoundedJson::parse(nested(512), error)->dump().size(), nested(512).size());
}

}  // namespace
