#include "app/utils/storage/HistorialLectura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/storage/KeyValueStore.h"

namespace {

using Entrada = HistorialLectura::Entrada;

// Series and weigh-ins sharing days, added out of date order, so that the order by date, kind and
// id differs from the order they were added in.
class HistorialLecturaTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        LocalStorage::useStore(_store.get());
        LocalStorage& storage = LocalStorage::getInstance();
        const char* days[] = {"2026-03-02", "2026-03-01", "2026-03-02", "2026-03-04", "2026-03-01"};
        for (int i = 0; i < 23; ++i)
            storage.setSerie(i + 1, 60, days[i % 5]);
        for (int i = 0; i < 9; ++i)
            storage.setPeso(70 + i, days[(i * 2) % 5]);
        storage.setPeso(90, "2026-03-03");
    }
    void TearDown() override { LocalStorage::resetInstance(); }

    // Every entry, sorted by the order's rule from the rows as they are stored.
    static std::vector<std::string> sorted() {
        const LocalStorage& storage = LocalStorage::getInstance();
        std::vector<Entrada> all;
        for (const auto& serie : storage.historialSeries(-1, 0)) {
            all.emplace_back();
            all.back().serie = serie;
        }
        for (const auto& peso : storage.historialPesos(-1, 0)) {
            all.emplace_back();
            all.back().esSerie = false;
            all.back().peso = peso;
        }
        std::sort(all.begin(), all.end(), HistorialLectura::precede);
        return names(all);
    }
    static std::vector<std::string> names(const std::vector<Entrada>& entries) {
        std::vector<std::string> found;
        for (const auto& entry : entries)
            found.push_back((entry.esSerie ? "s" : "p") + std::to_string(entry.id()) + "@" + entry.fecha());
        return found;
    }

    std::unique_ptr<platform::KeyValueStore> _store;
};

// Read on from the first entries a few at a time, and back from the last ones, the whole history
// comes in its order, each entry once, whatever the size of a read.
TEST_F(HistorialLecturaTest, ReadingOnOrBackAFewAtATimeGivesTheWholeOrder) {
    const auto expected = sorted();
    ASSERT_EQ(expected.size(), 33u);
    for (std::int64_t chunk : {1, 3, 7, 40}) {
        SCOPED_TRACE(chunk);
        // Reads on from the last entry got until a read gives nothing.
        auto through = [chunk](std::vector<Entrada> got, auto next) {
            for (auto read = next(got.back(), chunk); !read.empty(); read = next(got.back(), chunk))
                got.insert(got.end(), read.begin(), read.end());
            return got;
        };
        EXPECT_EQ(names(through(HistorialLectura::primeras(chunk), HistorialLectura::siguientes)), expected);
        auto backward = through(HistorialLectura::ultimas(chunk), HistorialLectura::previas);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(names(backward), expected);
    }
    EXPECT_EQ(HistorialLectura::cantidad(), 33);
    EXPECT_EQ(HistorialLectura::dias(), 4);
}

// A reader goes on from an entry that was deleted meanwhile, on both sides of it.
TEST_F(HistorialLecturaTest, ReadingGoesOnFromADeletedEntry) {
    const auto expected = sorted();
    const auto first = HistorialLectura::primeras(12);
    for (std::size_t at : {std::size_t(0), std::size_t(5), std::size_t(11)}) {
        SCOPED_TRACE(at);
        const Entrada place = first[at];
        LocalStorage& storage = LocalStorage::getInstance();
        ASSERT_TRUE(place.esSerie ? storage.borrarSerie(place.id()) : storage.borrarPeso(place.id()));
        const auto after = names(HistorialLectura::siguientes(place, 2));
        const auto before = names(HistorialLectura::previas(place, 2));
        EXPECT_EQ(after, std::vector<std::string>(expected.begin() + at + 1, expected.begin() + at + 3));
        if (at > 0)
            EXPECT_EQ(before.front(), expected[at - 1]);
        else
            EXPECT_TRUE(before.empty());
        ASSERT_TRUE(place.esSerie ? storage.restaurarSerie(place.serie) : storage.restaurarPeso(place.peso));
    }
}

}  // namespace
