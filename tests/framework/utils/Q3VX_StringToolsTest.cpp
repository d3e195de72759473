/*
 * Checks the blank test on optional strings, where only spaces count as blank so a lone tab or
 * newline is valid, and the helper that fills a text field from HTML, dropping tags and decoding
 * entities.
 */
#include "framework/utils/Q3VX_StringTools.h"

#include "framework/FrameworkTestSupport.h"
#include "framework/utils/Q3VX_FontTools.h"
#include "platform/display/TextField.h"

namespace {

TEST(StringToolsTest, OnlySpacesCountAsBlank) {
    struct Case {
        std::optional<std::string> text;
        bool valid;
    } cases[] = {{std::nullopt, false}, {"", false},  {"   ", false},
                 {" a ", true},         {"\t", true}, {"\n", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Q3VX_StringTools::validateString(c.text), c.valid)
            << (c.text ? "'" + *c.text + "'" : "none");
}

TEST(FontToolsTest, SetsHtmlAndLogsAMissingField) {
    auto field = std::make_shared<platform::TextField>();
    Q3VX_FontTools::setTextInTextField(field, "<b>Hola</b> &amp; adiós");
    EXPECT_EQ(field->text(), "Hola & adiós");
    // A null field must be survived: the call changes nothing and leaves an error in the log.
    Q3VX_FontTools::setTextInTextField(nullptr, "x");
    EXPECT_TRUE(frameworktest::logged("Q3VX_FontTools::setTextIntextField", "TextField is null",
                                      Q3VX_ConsoleMessageTypes::ERROR));
}

}  // namespace
