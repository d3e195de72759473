/*
 * Runs tables of typed texts through the checks that FieldCheck hands out and compares the refusal
 * each one gives. A factory such as wholeNumber(1, 9999) returns a check, a callable from text to
 * message, and expectRefusals calls it on each row. An empty message means the text is accepted,
 * so one table holds both good and bad input.
 */
#include "app/utils/FieldCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* text;
    std::string refusal;  // "" when the text may be saved
};

// The failure message puts the text in quotes, so that rows such as the empty one and the one of
// three blanks can be told apart.
void expectRefusals(const FieldCheck::Check& check, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(check(c.text), c.refusal) << "\"" << c.text << "\"";
}

TEST(FieldCheckTest, AWholeNumberIsDigitsWithinItsRange) {
    // Form is judged before range: "-3" and "7,5" are no number at all, while "0" is a number
    // outside 1 to 9999 and gets the message with the bounds in it. Blanks around the digits and
    // leading zeros do no harm, but a blank between digits does. The long run of nines does not
    // fit in 64 bits and must still be refused as out of range, not wrap round to some accepted
    // value.
    expectRefusals(FieldCheck::wholeNumber(1, 9999), {
                                                         {"12", ""},
                                                         {"0012", ""},
                                                         {" 7 ", ""},
                                                         {"1", ""},
                                                         {"9999", ""},
                                                         {"", FieldCheck::NO_NUMBER},
                                                         {"   ", FieldCheck::NO_NUMBER},
                                                         {"1 2", FieldCheck::NO_NUMBER},
                                                         {"-3", FieldCheck::NO_NUMBER},
                                                         {"7,5", FieldCheck::NO_NUMBER},
                                                         {"0", "ENTRE 1 Y 9999"},
                                                         {"0000", "ENTRE 1 Y 9999"},
                                                         {"10000", "ENTRE 1 Y 9999"},
                                                         {"99999999999999999999999", "ENTRE 1 Y 9999"},
                                                     });
}

TEST(FieldCheckTest, AWeightIsWhatNumberTextReads) {
    // Comma and point both work as the decimal sign, and the digit before it may be missing, as in
    // ",5". Only the empty text gets NO_NUMBER; a text that is there but cannot be read gets
    // NO_WEIGHT.
    expectRefusals(FieldCheck::weight(), {
                                             {"72", ""},
                                             {"72,5", ""},
                                             {"72.5", ""},
                                             {",5", ""},
                                             {"", FieldCheck::NO_NUMBER},
                                             {".", FieldCheck::NO_WEIGHT},
                                             {"7,,5", FieldCheck::NO_WEIGHT},
                                             {"7-0", FieldCheck::NO_WEIGHT},
                                         });
}

TEST(FieldCheckTest, AnEmailHasAnAtAndAPoint) {
    // The last two rows each lack one of the two signs, so neither alone is enough.
    expectRefusals(FieldCheck::email(), {
                                            {"ana@example.com", ""},
                                            {"", FieldCheck::NO_EMAIL},
                                            {"ana@example", FieldCheck::NO_EMAIL},
                                            {"ana.example.com", FieldCheck::NO_EMAIL},
                                        });
}

TEST(FieldCheckTest, APhonesAddressIsAHostAndAPortWithoutAPath) {
    // The scheme and the port may be left out and a lone closing slash is allowed. Each refusal
    // has its own cause: another scheme, something beyond host and port (a user name counts here
    // too), or a host or port that is missing or out of range, such as port 99999 above the limit
    // of 65535.
    expectRefusals(FieldCheck::phoneAddress(), {
                                                   {"192.168.1.20:8080", ""},
                                                   {"10.0.0.2", ""},
                                                   {"http://10.0.0.2:8080", ""},
                                                   {"http://10.0.0.2:8080/", ""},
                                                   {"phone.local:8080", ""},
                                                   {"", FieldCheck::NO_ADDRESS},
                                                   {"ftp://10.0.0.2", FieldCheck::NOT_HTTP},
                                                   {"https://10.0.0.2", FieldCheck::NOT_HTTP},
                                                   {"10.0.0.2/get", FieldCheck::WITH_PATH},
                                                   {"http://10.0.0.2:8080/get", FieldCheck::WITH_PATH},
                                                   {"user@10.0.0.2", FieldCheck::WITH_PATH},
                                                   {"10.0.0.2:99999", FieldCheck::BAD_ADDRESS},
                                                   {"10.0.0.2:", FieldCheck::BAD_ADDRESS},
                                                   {":8080", FieldCheck::BAD_ADDRESS},
                                               });
}

}  // namespace
