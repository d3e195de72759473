#include "app/ui/HistorialLista.h"

#include <gtest/gtest.h>

#include "platform/time/LocalDate.h"

namespace {

TEST(HistorialListaTest, DayHeadersAndValuesReadAsTheListShowsThem) {
    platform::LocalDate::setTodayOverride(*platform::LocalDate::fromYmd(2026, 3, 14));
    const struct {
        const char* fecha;
        const char* label;
    } days[] = {
        {"2026-03-14", "HOY"},
        {"2026-03-13", "13 MAR 2026"},
        {"2025-12-01", "1 DIC 2025"},
        {"dia \"uno\"", "dia \"uno\""},
    };
    for (const auto& day : days) {
        EXPECT_EQ(HistorialLista::dayLabel(day.fecha), day.label) << day.fecha;
    }
    platform::LocalDate::clearOverride();

    HistorialLista::Item serie;
    serie.serie.repeticiones = 1;
    EXPECT_EQ(HistorialLista::valueText(serie), "1 REPETICIÓN");
    serie.serie.repeticiones = 30;
    EXPECT_EQ(HistorialLista::valueText(serie), "30 REPETICIONES");
    HistorialLista::Item peso;
    peso.esSerie = false;
    peso.peso.peso = 72;
    EXPECT_EQ(HistorialLista::valueText(peso), "72 KG");
}

}  // namespace
