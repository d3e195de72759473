#include "platform/display/AllowedCharacters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/display/Utf8.h"

using platform::AllowedCharacters;
using platform::Utf8;

namespace {

struct Case {
    const char* pattern;
    const char* allowed;  // UTF-8, every character must pass
    const char* refused;  // UTF-8, every character must fail
};

const Case CASES[] = {
    // The patterns the app's dialogs use.
    {"0-9,.", "0123456789,.", "-a /+"},
    {"0-9.,-", "0123456789.,-", "a /+_"},
    {"0-9A-Za-z@.,-_", "09AZaz@.,-_/:;<=>?[]^\\", " +`{~ñÑáé!\"#$%&'()*"},
    // A hyphen at either end stands for itself; a lone hyphen allows only itself.
    {"-", "-", "a0,."},
    {"-a", "-a", "b`"},
    {"a-", "a-", "b`"},
    {"--", "-", ",."},
    // A hyphen after a complete range is a single character again.
    {"a-c-e", "abc-e", "d"},
    // A hyphen as the start of a range.
    {"--/", "-./", ",0"},
    // Reversed ranges hold nothing; the rest of the pattern still counts.
    {"9-0", "", "0159-"},
    {"9-0x", "x", "059-"},
    {"z-aA", "A", "amz-"},
    // Ranges and characters outside ASCII, by code point.
    {"ñ", "ñ", "nÑ"},
    {"á-ú", "áéíóú", "aü"},
    {"¿¡a", "¿¡a", "?!"},
    // Nothing else is special.
    {"^a", "^a", "b"},
    {"\\-", "\\-", "a"},
    {"  ", " ", "a"},
};

}  // namespace

TEST(AllowedCharactersTest, FollowsThePatternRule) {
    for (const Case& c : CASES) {
        AllowedCharacters allowed(c.pattern);
        EXPECT_TRUE(allowed.isRestricted()) << c.pattern;
        for (char32_t ch : Utf8::decode(c.allowed))
            EXPECT_TRUE(allowed.allows(ch))
                << "pattern \"" << c.pattern << "\" should allow U+" << std::hex << static_cast<unsigned>(ch);
        for (char32_t ch : Utf8::decode(c.refused))
            EXPECT_FALSE(allowed.allows(ch)) << "pattern \"" << c.pattern << "\" should refuse U+" << std::hex
                                             << static_cast<unsigned>(ch);
    }
}

TEST(AllowedCharactersTest, EmptyPatternAllowsEverything) {
    AllowedCharacters allowed("");
    EXPECT_FALSE(allowed.isRestricted());
    for (char32_t ch : {U'a', U' ', U'ñ', char32_t(0x1F600)})
        EXPECT_TRUE(allowed.allows(ch));
}

TEST(AllowedCharactersTest, InvalidBytesInThePatternAreSkipped) {
    AllowedCharacters allowed(
        "\xff"
        "a\xc3");
    EXPECT_TRUE(allowed.allows(U'a'));
    EXPECT_FALSE(allowed.allows(Utf8::REPLACEMENT));
    EXPECT_FALSE(allowed.allows(U'b'));
    EXPECT_FALSE(AllowedCharacters("\xfe").allows(U'a'));
}

TEST(AllowedCharactersTest, FilterKeepsAllowedCharactersInOrder) {
    AllowedCharacters allowed("0-9,.");
    EXPECT_EQ(allowed.filter(U"7a2,5 kg."), U"72,5.");
}

// Generated patterns: every answer must agree with a direct reading of the rule, and nothing
// may crash or take long (run under the sanitizers).
TEST(AllowedCharactersTest, GeneratedPatternsAgreeWithTheRule) {
    std::mt19937 random(12345);
    const char32_t alphabet[] = {U'-', U'-', U'a', U'z', U'0', U'9', U'ñ', U'_', U',', char32_t(0x10FFFF)};
    for (int round = 0; round < 2000; ++round) {
        std::u32string pattern;
        int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            pattern.push_back(alphabet[random() % std::size(alphabet)]);
        AllowedCharacters allowed(Utf8::encode(pattern));
        // The rule, read naively.
        auto expected = [&](char32_t c) {
            if (pattern.empty())
                return true;
            for (size_t i = 0; i < pattern.size();) {
                if (i + 2 < pattern.size() && pattern[i + 1] == U'-') {
                    if (pattern[i] <= c && c <= pattern[i + 2])
                        return true;
                    i += 3;
                } else {
                    if (pattern[i] == c)
                        return true;
                    i += 1;
                }
            }
            return false;
        };
        for (char32_t c : {U'-', U'a', U'm', U'z', U'0', U'5', U'ñ', U'_', U',', U'.', char32_t(0x10FFFF)})
            ASSERT_EQ(allowed.allows(c), expected(c))
                << Utf8::encode(pattern) << " / U+" << std::hex << static_cast<unsigned>(c);
    }
    // Random bytes, long patterns.
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 4000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        AllowedCharacters allowed(bytes);
        for (char32_t c = 0; c < 300; ++c)
            (void)allowed.allows(c);
        EXPECT_EQ(allowed.pattern(), bytes);
    }
}
