/*
 * Checks the Spanish notice texts built by SaveNotice against exact strings, then its weight
 * formatting on its own under a changed numeric locale.
 */
#include "app/ui/SaveNotice.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

TEST(SaveNoticeTest, SaysWhatWasSaved) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {SaveNotice::serie(12), "SERIE GUARDADA · 12 REPETICIONES"},
        {SaveNotice::serie(1), "SERIE GUARDADA · 1 REPETICIÓN"},
        {SaveNotice::peso(72), "PESO GUARDADO · 72 KG"},
        {SaveNotice::objetivo(68), "OBJETIVO GUARDADO · 68 KG"},
        {SaveNotice::objetivo(68.5), "OBJETIVO GUARDADO · 68,5 KG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// Trailing zeros go, so 72.5 gives "72,5"; -0.001 must give "0" without a minus sign, while NaN
// and 1e300 give "?".
TEST(SaveNoticeTest, WritesWeightsWithADecimalCommaWhateverTheLocale) {
    const struct {
        double kg;
        const char* text;
    } cases[] = {
        {72, "72"},       {72.5, "72,5"}, {72.25, "72,25"}, {0.5, "0,5"},
        {-0.25, "-0,25"}, {-0.001, "0"},  {100, "100"},     {std::numeric_limits<double>::quiet_NaN(), "?"},
        {1e300, "?"},
    };
    // A Spanish locale would make printf write a comma of its own.
    std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    for (const auto& c : cases)
        EXPECT_EQ(SaveNotice::kilos(c.kg), c.text) << c.kg;
    // The locale is process-wide, so it is put back for later tests; EXPECT_EQ doesn't return on a
    // mismatch, so this line still runs.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
