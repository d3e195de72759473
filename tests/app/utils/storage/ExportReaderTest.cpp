/*
 * Checks both outcomes of reading an exported JSON text: a map of store values with numbers
 * normalised, or no value and a message naming the place of the fault.
 */
#include "app/utils/storage/ExportReader.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

TEST(ExportReaderTest, GivesTheStoreKeysWithoutTheVersionAndWholeNumbersAsIntegers) {
    std::string error;
    auto values = ExportReader::read(R"({"tornevikExport": 1, "registroDias": 3.0, "pesoActual": 80.5,
        "controlPeso": [{"peso": 7.2e1, "fecha": "2026-03-01", "msFecha": -0.0}],
        "basicData": {"peso": 81, "email": "a\"b@c.d", "fecha": ""}})",
                                     error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(values->count("tornevikExport"), 0u);
    EXPECT_TRUE(values->at("registroDias").is_number_integer());
    EXPECT_EQ(values->at("registroDias").dump(), "3");
    // Comparing the dumped text also checks the number form: 7.2e1 comes out as 72 and -0.0 as 0.
    // The fields appear in alphabetical order because nlohmann::json sorts object keys.
    EXPECT_EQ(values->at("controlPeso").dump(), R"([{"fecha":"2026-03-01","msFecha":0,"peso":72}])");
    EXPECT_EQ(values->at("pesoActual"), 80.5);
    EXPECT_EQ(values->at("basicData")["email"], "a\"b@c.d");
}

TEST(ExportReaderTest, StopsAtTheFirstFaultAndNamesIt) {
    std::string error;
    // The second series is wrong; what follows it is not even JSON.
    EXPECT_FALSE(
        ExportReader::read(R"({"controlSeries": [{"repeticiones": 1, "tiempo": 1, "fecha": "x", "msFecha": 0},
        {"repeticiones": 1, "tiempo": "uno", "fecha": "x", "msFecha": 0}, @@@)",
                           error));
    // The index counts from zero, so [1] is the second series.
    EXPECT_EQ(error, "controlSeries[1].tiempo must be a whole number, not \"uno\"");
}

}  // namespace
