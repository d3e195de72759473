// The routine screens: one second of the timed player (strip move, slider, time text and the
// redraw of what they damaged) against the frame budget and the full redraw of the same screen, at
// the design scale and at a desktop window's,
// one frame of the slide between two screens against that full redraw, and a change of screen into
// a player (the old screen's snapshot, building the player, the first frame) against the frame
// budget.
#include <benchmark/benchmark.h>

#include <memory>

#include "BudgetTable.h"
#include "HeadlessApp.h"
#include "app/data/AppData.h"
#include "app/states/StateRutina1.h"
#include "app/states/StateRutina3.h"
#include "app/states/StateTipoRutinas.h"
#include "app/utils/storage/HistoryTables.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/render/CoverageCache.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// The longest variant, with the most blocks on its strip.
constexpr int VARIANTE = 6;
constexpr int TICKS = 1800;  // fewer than the variant's seconds, so that the strip moves on every tick

// The app's stage with an in-memory store; one for the program.
struct App : HeadlessApp {
    std::unique_ptr<platform::KeyValueStore> store =
        platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;

    App() { LocalStorage::useStore(store.get()); }

    // Lets the entry slide finish and draws the settled screen.
    void settle() {
        backend.advance(2500);
        backend.renderer().render(backend.root());
    }

    void render() { benchmark::DoNotOptimize(backend.renderer().render(backend.root())); }
};

App& app() {
    static App instance;
    return instance;
}

std::shared_ptr<StateRutina3> playingTimedPlayer() {
    App& a = app();
    AppData::getInstance().tipoRutina = VARIANTE;
    auto player = a.open<StateRutina3>();
    a.settle();
    auto play = player->artwork()->getChildByName("btnPlay");
    platform::Rect bounds = play->getBounds(&a.backend.root());
    a.backend.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    a.backend.renderer().render(a.backend.root());
    return player;
}

// A desktop window is 80 % of a 1080-pixel screen high: there a second moves the strip by a
// fraction of a pixel.
constexpr double WINDOW_SCALE = 864.0 / 1136;

// What the kept coverage of the moving shapes did over the ticks: hits and misses, and the most it held.
void countCoverage(benchmark::State& state) {
    const auto stats = platform::CoverageCache::stats();
    state.counters["coverage_hits"] = double(stats.hits);
    state.counters["coverage_misses"] = double(stats.misses);
    state.counters["coverage_peak_kB"] = double(stats.peakBytes) / 1024;
}

void BM_TimedPlayerTick(benchmark::State& state) {
    App& a = app();
    auto player = playingTimedPlayer();
    platform::CoverageCache::resetStats();
    for (auto _ : state) {
        player->onTick();
        a.render();
    }
    countCoverage(state);
}

void BM_TimedPlayerFullRedraw(benchmark::State& state) {
    App& a = app();
    auto player = playingTimedPlayer();
    for (auto _ : state)
        a.backend.renderer().renderAll(a.backend.root());
}

void BM_TimedPlayerTickWindowScale(benchmark::State& state) {
    App& a = app();
    auto player = playingTimedPlayer();
    platform::Renderer window(640, 1136, WINDOW_SCALE);
    window.render(a.backend.root());
    platform::CoverageCache::resetStats();
    for (auto _ : state) {
        player->onTick();
        benchmark::DoNotOptimize(window.render(a.backend.root()));
    }
    countCoverage(state);
}

void BM_TimedPlayerFullRedrawWindowScale(benchmark::State& state) {
    App& a = app();
    auto player = playingTimedPlayer();
    platform::Renderer window(640, 1136, WINDOW_SCALE);
    for (auto _ : state)
        window.renderAll(a.backend.root());
}

template <class Player>
void openFromSelection(benchmark::State& state) {
    App& a = app();
    AppData::getInstance().tipoRutina = VARIANTE;
    for (auto _ : state) {
        state.PauseTiming();
        a.open<StateTipoRutinas>();
        a.settle();
        state.ResumeTiming();
        benchmark::DoNotOptimize(a.open<Player>());
        a.render();
    }
}

// One frame of the slide that uncovers the timed player: the picture of the selection screen cut
// in two halves moving apart over the player. The slide is started again every SLIDE_FRAMES frames,
// before it ends.
void BM_TransitionSlideFrame(benchmark::State& state) {
    constexpr int SLIDE_FRAMES = 100;
    App& a = app();
    AppData::getInstance().tipoRutina = VARIANTE;
    int frame = SLIDE_FRAMES;
    for (auto _ : state) {
        if (frame == SLIDE_FRAMES) {
            state.PauseTiming();
            a.open<StateTipoRutinas>();
            a.settle();
            a.open<StateRutina3>();
            a.render();
            frame = 0;
            state.ResumeTiming();
        }
        a.backend.advance(16);
        a.render();
        ++frame;
    }
}

void BM_OpenPagedPlayer(benchmark::State& state) {
    openFromSelection<StateRutina1>(state);
}

void BM_OpenTimedPlayer(benchmark::State& state) {
    openFromSelection<StateRutina3>(state);
}

BENCHMARK(BM_TimedPlayerTick)->Unit(benchmark::kMicrosecond)->Iterations(TICKS)->Repetitions(5);
BENCHMARK(BM_TimedPlayerFullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedPlayerTickWindowScale)->Unit(benchmark::kMicrosecond)->Iterations(TICKS)->Repetitions(5);
BENCHMARK(BM_TimedPlayerFullRedrawWindowScale)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionSlideFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPagedPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTimedPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const BudgetTable table({
        {"BM_TimedPlayerTick", "BM_TimedPlayerFullRedraw", "target < 2% of budget, <= 0.2x the full redraw"},
        {"BM_TimedPlayerFullRedraw", "", "the same screen drawn whole"},
        {"BM_TimedPlayerTickWindowScale", "BM_TimedPlayerFullRedrawWindowScale",
         "in a window at 0.76 of the design, where a second is a fraction of a pixel"},
        {"BM_TimedPlayerFullRedrawWindowScale", "", "the same screen drawn whole at that scale"},
        {"BM_TransitionSlideFrame", "BM_TimedPlayerFullRedraw", "target <= 0.5x the full redraw"},
        {"BM_OpenPagedPlayer", "", "target <= 100% of budget (one frame)"},
        {"BM_OpenTimedPlayer", "", "target <= 100% of budget (one frame)"},
    });
    table.run(argc, argv);
    return 0;
}
