// Building a chart screen (its report read from the user store, the artwork, the chart, the first
// frame) with twenty years of stored series (58,400) against the same screen on an empty store,
// measured in the same run. Printed as shares of the 16.7 ms frame (target: the whole build within one frame)
// and as the ratio of a full store to an empty one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BudgetTable.h"
#include "HeadlessApp.h"
#include "app/data/AppSettings.h"
#include "app/states/StateEstadisticaPeso.h"
#include "app/states/StateEstadisticaRepeticiones.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"

namespace {

constexpr int DAYS = 20 * 365;
constexpr int SERIES_PER_DAY = 8;
constexpr int WEEKS = 52;

// The app's stage with two user stores: an empty one and twenty years of use.
class ChartApp {
public:
    static ChartApp& instance() {
        static ChartApp app;
        return app;
    }

    // Makes the user data that of `store` (loaded now, outside any timing).
    void use(platform::KeyValueStore* store) {
        LocalStorage::resetInstance();
        LocalStorage::useStore(store);
        LocalStorage::getInstance();
    }

    // One screen change to the chart and its first frame.
    template <class Chart>
    void openChart() {
        _app.open<Chart>();
        benchmark::DoNotOptimize(_app.backend.renderFrame().getPixel32(320, 500));
    }

    platform::KeyValueStore* empty() { return _empty.get(); }
    platform::KeyValueStore* twentyYears() { return _twentyYears.get(); }

private:
    ChartApp() {
        platform::Settings settings;
        settings.server = "http://127.0.0.1:9";
        settings.graph = "http://127.0.0.1:9";
        AppSettings::getInstance().setSettings(settings);
        platform::LocalDate::setTodayOverride(*platform::LocalDate::fromYmd(2026, 3, 11));
        _empty = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        _twentyYears = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        fillTwentyYears(*_twentyYears);
        use(_empty.get());
    }

    // A series every few hours for twenty years up to today, and a weigh-in a week for a year.
    static void fillTwentyYears(platform::KeyValueStore& store) {
        const auto today = platform::LocalDate::today();
        nlohmann::json series = nlohmann::json::array();
        for (int day = DAYS - 1; day >= 0; --day) {
            const std::string fecha = today.addDays(-day).format();
            for (int k = 0; k < SERIES_PER_DAY; ++k)
                series.push_back({{"repeticiones", 10 + (day * 7 + k * 3) % 40},
                                  {"tiempo", 60},
                                  {"fecha", fecha},
                                  {"msFecha", 0}});
        }
        nlohmann::json weights = nlohmann::json::array();
        for (int week = WEEKS - 1; week >= 0; --week)
            weights.push_back({{"peso", 90 - (WEEKS - week) / 4},
                               {"fecha", today.addDays(-7 * week).format()},
                               {"msFecha", 0}});
        store.set(LocalStorage::KEY_SERIES, series);
        store.set(LocalStorage::KEY_PESO, weights);
        store.flush();
    }

    std::unique_ptr<platform::KeyValueStore> _empty;
    std::unique_ptr<platform::KeyValueStore> _twentyYears;
    HeadlessApp _app;  // after the stores, so that the screens go before them
};

template <class Chart>
void chartScreen(benchmark::State& state, bool full) {
    ChartApp& app = ChartApp::instance();
    app.use(full ? app.twentyYears() : app.empty());
    app.openChart<Chart>();  // the first build also instantiates the artwork's shared parts
    for (auto _ : state)
        app.openChart<Chart>();
    state.counters["series"] = static_cast<double>(LocalStorage::getInstance().cantSeries());
}

void BM_RepeticionesEmpty(benchmark::State& state) {
    chartScreen<StateEstadisticaRepeticiones>(state, false);
}
void BM_RepeticionesTwentyYears(benchmark::State& state) {
    chartScreen<StateEstadisticaRepeticiones>(state, true);
}
void BM_PesoEmpty(benchmark::State& state) {
    chartScreen<StateEstadisticaPeso>(state, false);
}
void BM_PesoTwentyYears(benchmark::State& state) {
    chartScreen<StateEstadisticaPeso>(state, true);
}
BENCHMARK(BM_RepeticionesEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeticionesTwentyYears)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesoEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesoTwentyYears)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string target = "target: within one frame (100%)";
    const BudgetTable table({
        {"BM_RepeticionesEmpty", "", target},
        {"BM_RepeticionesTwentyYears", "BM_RepeticionesEmpty", target},
        {"BM_PesoEmpty", "", target},
        {"BM_PesoTwentyYears", "BM_PesoEmpty", target},
    });
    table.run(argc, argv);
    return 0;
}
