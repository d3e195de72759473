#include "app/ui/HistorialLista.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/utils/DateUtils.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/display/TextField.h"
#include "platform/storage/KeyValueStore.h"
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

namespace {

// Twenty weeks of five series a day and a weigh-in every week: far more than one window of rows.
class HistorialListaLongTest : public ::testing::Test {
protected:
    static constexpr int DAYS = 140;
    static constexpr int SERIES_PER_DAY = 5;
    static constexpr int PESOS = DAYS / 7;
    static constexpr double VIEW = 690;

    void SetUp() override {
        _store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        nlohmann::json series = nlohmann::json::array(), pesos = nlohmann::json::array();
        for (int day = 0; day < DAYS; ++day) {
            const std::string fecha =
                DateUtils::getFormattedDate(platform::LocalDate::fromYmd(2025, 1, 1)->addDays(day));
            for (int k = 0; k < SERIES_PER_DAY; ++k)
                series.push_back(RegistroSerie(10 + k, 60, fecha).toJson());
            if (day % 7 == 0)
                pesos.push_back(RegistroPeso(80, fecha).toJson());
        }
        _store->set(LocalStorage::KEY_SERIES, series);
        _store->set(LocalStorage::KEY_PESO, pesos);
        _store->flush();
        LocalStorage::useStore(_store.get());
    }
    void TearDown() override { LocalStorage::resetInstance(); }

    // Notes where each built row stands; a row seen at two places is a fault.
    void note() {
        std::size_t rows = 0;
        for (const auto& child : _container->children()) {
            const std::string& name = child->name();
            if (!name.starts_with("serie") && !name.starts_with("peso"))
                continue;
            ++rows;
            auto [place, first] = _seen.emplace(name, child->y());
            if (!first && place->second != child->y())
                ++_moved;
        }
        _mostRows = std::max(_mostRows, rows);
    }

    std::unique_ptr<platform::KeyValueStore> _store;
    std::shared_ptr<platform::Clip> _container = std::make_shared<platform::Clip>();
    std::map<std::string, double> _seen;
    std::size_t _mostRows = 0;
    int _moved = 0;
};

// Scrolled through from the top and back up from the end, every entry is built at one place, the
// same either way, and never more rows than about five windows' worth are held.
TEST_F(HistorialListaLongTest, OnlyRowsNearTheViewAreBuiltAndEachEntryHasOnePlace) {
    HistorialLista lista(_container, VIEW, nullptr);
    lista.showStart();
    for (double top = 0; !lista.atEnd() || top < lista.builtBottom(); top += 250) {
        lista.follow(top);
        note();
    }
    const std::size_t entries = DAYS * SERIES_PER_DAY + PESOS;
    EXPECT_EQ(_seen.size(), entries);
    const double height = entries * HistorialLista::ROW_HEIGHT + DAYS * HistorialLista::DAY_HEIGHT;
    EXPECT_DOUBLE_EQ(lista.builtBottom(), height);

    lista.showEnd();
    EXPECT_DOUBLE_EQ(lista.builtBottom(), height);
    for (double top = height - VIEW; !lista.atStart() || top > 0; top -= 250) {
        lista.follow(top);
        note();
    }
    EXPECT_DOUBLE_EQ(lista.builtTop(), 0);
    EXPECT_EQ(_moved, 0);
    EXPECT_LE(_mostRows, std::size_t(5 * VIEW / HistorialLista::ROW_HEIGHT) + 1);
    EXPECT_EQ(_seen.size(), entries);
}

// After a deletion in view the entries above stay where they were and the next one takes its place.
TEST_F(HistorialListaLongTest, ADeletionInViewMovesOnlyWhatFollows) {
    HistorialLista lista(_container, VIEW, nullptr);
    lista.showStart();
    for (double top = 0; top <= 20000; top += 250)
        lista.follow(top);
    note();
    // The first series row at or below `y`.
    auto rowAt = [&](double y) {
        std::string found;
        for (const auto& child : _container->children())
            if (child->name().starts_with("serie") && child->y() >= y &&
                (found.empty() || child->y() < _seen[found]))
                found = child->name();
        return found;
    };
    const std::string above = rowAt(19800), deleted = rowAt(20200);
    const std::string next = rowAt(_seen[deleted] + 1);
    ASSERT_NE(above, deleted);
    const double abovePlace = _seen[above], nextPlace = _seen[next];
    ASSERT_TRUE(LocalStorage::getInstance().borrarSerie(std::stoll(deleted.substr(5))));
    lista.reload();
    lista.follow(20000);
    // Five series a day: the day of the deleted one keeps its header.
    EXPECT_EQ(_container->getChildByName(above)->y(), abovePlace);
    EXPECT_EQ(_container->getChildByName(next)->y(), nextPlace - HistorialLista::ROW_HEIGHT);
    EXPECT_FALSE(_container->getChildByName(deleted));
}

}  // namespace

namespace {

// The longest counts and times stand whole beside the buttons, and the buttons keep a margin from
// the row's right edge.
TEST(HistorialListaRowTest, LongValuesFitBesideTheButtons) {
    auto store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
    LocalStorage::useStore(store.get());
    LocalStorage::getInstance().setSerie(9999, 2147483647, "2026-03-14");
    LocalStorage::getInstance().setPeso(99999, "2026-03-14");
    auto container = std::make_shared<platform::Clip>();
    HistorialLista lista(container, 690, nullptr);
    lista.showStart();
    for (const char* name : {"serie1", "peso1"}) {
        SCOPED_TRACE(name);
        auto row = container->getChildAs<platform::Clip>(name);
        ASSERT_TRUE(row);
        const double rowRight = row->getBounds(row.get()).right();
        const auto corregir = row->getChildByName("btnCorregir")->getBounds(row.get());
        const auto borrar = row->getChildByName("btnBorrar")->getBounds(row.get());
        EXPECT_LE(borrar.right(), rowRight - 16);
        EXPECT_LE(corregir.right(), borrar.x - 8);
        for (const char* field : {"tfValor", "tfDetalle"}) {
            auto text = row->getChildAs<platform::TextField>(field);
            ASSERT_TRUE(text);
            EXPECT_LE(text->x() + platform::TextField::GUTTER + text->textWidth(), corregir.x - 8)
                << text->text();
        }
    }
    EXPECT_EQ(
        container->getChildAs<platform::Clip>("serie1")->getChildAs<platform::TextField>("tfValor")->text(),
        "9999 REPETICIONES");
    LocalStorage::resetInstance();
}

}  // namespace
