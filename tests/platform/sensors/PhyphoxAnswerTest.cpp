/*
 * Feeds hand-made JSON to PhyphoxAnswer::parse and checks the samples, the status and the kind of
 * answer that come out. The helpers build a text from the inside out: column makes one buffer,
 * four joins the time and the three axes, and answer wraps them with a status. Bad values cost
 * single samples, whereas a wrong shape makes the whole answer unusable.
 */
#include "platform/sensors/PhyphoxAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string answer(const std::string& buffers,
                   const std::string& status = R"({"measuring": true, "session": "a1"})") {
    return R"({"buffer": {)" + buffers + R"(}, "status": )" + status + "}";
}

// The size is 0 whatever the buffer holds, so the tests pass only if the parser goes by the array
// itself.
std::string column(const char* name, const std::string& values) {
    return std::string("\"") + name + R"(": {"size": 0, "updateMode": "partial", "buffer": [)" + values +
           "]}";
}

std::string four(const std::string& t, const std::string& x, const std::string& y, const std::string& z) {
    return column("acc_time", t) + "," + column("accX", x) + "," + column("accY", y) + "," +
           column("accZ", z);
}

TEST(PhyphoxAnswerTest, ReadsSamplesAndStatus) {
    // Columns are paired by position: sample 1 takes the second entry of each.
    const PhyphoxAnswer a = PhyphoxAnswer::parse(answer(four("1.5, 1.51", "0.1, 0.2", "9.8, 9.7", "-1, 2")));
    ASSERT_EQ(a.kind, PhyphoxAnswer::Kind::OK);
    EXPECT_TRUE(a.measuring);
    EXPECT_EQ(a.session, "a1");
    ASSERT_EQ(a.samples.size(), 2u);
    EXPECT_DOUBLE_EQ(a.samples[1].time, 1.51);
    EXPECT_DOUBLE_EQ(a.samples[1].y, 9.7);
    EXPECT_DOUBLE_EQ(a.samples[0].z, -1);
}

TEST(PhyphoxAnswerTest, BadValuesAreDroppedOneSampleAtATime) {
    struct Case {
        const char* what;
        std::string x;
        std::size_t kept;
    };
    // The limit in m/s², the unit of the buffers: MAX_G times one g.
    const double limit = PhyphoxAnswer::MAX_G * PhyphoxAnswer::STANDARD_GRAVITY;
    const Case cases[] = {
        {"null", "null, 0, 0", 2},
        {"text", "\"1\", 0, 0", 2},
        {"beyond 16 g", std::to_string(limit + 1) + ", 0, -" + std::to_string(limit + 1), 1},
        {"at 16 g", std::to_string(limit - 0.001) + ", 0, 0", 3},
        {"huge", "1e308, 1e308, 0", 1},
        {"shorter column pairs up to its length", "0", 1},
    };
    // One bad x drops its whole sample, though time, y and z are good. In the short column one x
    // meets three times, so one sample is kept.
    for (const Case& c : cases) {
        const PhyphoxAnswer a = PhyphoxAnswer::parse(answer(four("1, 2, 3", c.x, "0, 0, 0", "0, 0, 0")));
        ASSERT_EQ(a.kind, PhyphoxAnswer::Kind::OK) << c.what;
        EXPECT_EQ(a.samples.size(), c.kept) << c.what;
    }
}

TEST(PhyphoxAnswerTest, ShapesOtherThanPhyphoxAreRefused) {
    struct Case {
        std::string text;
        PhyphoxAnswer::Kind kind;
    };
    // An absent buffer is MISSING_BUFFERS; a cut text, a wrong type or no status at all is
    // MALFORMED. The 100000 brackets check that deep nesting is refused instead of exhausting the
    // stack.
    const Case cases[] = {
        {answer(column("acc_time", "1") + "," + column("accX", "1")), PhyphoxAnswer::Kind::MISSING_BUFFERS},
        {answer(""), PhyphoxAnswer::Kind::MISSING_BUFFERS},
        {answer(four("1", "1", "1", "1")).substr(0, 60), PhyphoxAnswer::Kind::MALFORMED},
        {"[1, 2]", PhyphoxAnswer::Kind::MALFORMED},
        {"", PhyphoxAnswer::Kind::MALFORMED},
        {R"({"buffer": 3, "status": {}})", PhyphoxAnswer::Kind::MALFORMED},
        {R"({"buffer": {}})", PhyphoxAnswer::Kind::MALFORMED},
        {std::string(100000, '[') + std::string(100000, ']'), PhyphoxAnswer::Kind::MALFORMED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhyphoxAnswer::parse(c.text).kind, c.kind) << c.text.substr(0, 80);
}

TEST(PhyphoxAnswerTest, MissingStatusFieldsMeanNotMeasuring) {
    // A text in place of a boolean counts as false and a missing session as empty. The samples
    // stay usable, so the kind is still OK.
    const PhyphoxAnswer a = PhyphoxAnswer::parse(answer(four("1", "0", "0", "0"), R"({"measuring": "yes"})"));
    EXPECT_EQ(a.kind, PhyphoxAnswer::Kind::OK);
    EXPECT_FALSE(a.measuring);
    EXPECT_EQ(a.session, "");
}

}  // namespace
}  // namespace platform
