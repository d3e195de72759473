// The achievement list. BM_DragFrame is one frame of a finger dragging the strip: the pointer move
// dispatched through the display root to the strip's handler, the drag-scroll moving the strip,
// and the redraw of the damaged area (the masked window) of the whole screen, the app's own
// artwork A_Logros with A_ScrollLogros and its ten items. BM_FullRedraw draws that screen whole,
// for comparison. BM_ShareCard is what a press on the Twitter button costs before the post: the
// card A_LogroDesbloqueado made, filled and drawn into its 581 x 808 picture; BM_CardFill, making
// and filling that picture alone, is its floor. Each result is printed as a share of the 16.7 ms
// frame budget and as a ratio to its baseline. The store the item reads lives in
// $TORNEVIK_BENCH_DIR, or the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BudgetTable.h"
#include "app/logros/Logro1.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"
#include "platform/render/Renderer.h"
#include "platform/scroll/DragScroll.h"
#include "platform/time/Scheduler.h"

using namespace platform;

namespace {

constexpr int W = 640, H = 1136;

// The list screen as the app builds it, with a finger on the strip.
struct DragScene {
    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(W, H);
    Renderer renderer{W, H};
    std::shared_ptr<Clip> strip;
    std::unique_ptr<DragScroll> scroll;
    double fingerX = 540, step = -8;

    // `cached`: the items are drawn from pictures of themselves, as the app's list screen does.
    explicit DragScene(bool cached) {
        Scheduler::instance().useVirtualClock();
        auto screen = ArtworkLibrary::app().instantiateAs<Clip>("A_Logros");
        strip = ArtworkLibrary::app().instantiateAs<Clip>("A_ScrollLogros");
        if (!screen || !strip) {
            std::fprintf(stderr, "the app's artwork lacks A_Logros or A_ScrollLogros\n");
            std::exit(1);
        }
        auto mask = screen->getChildByName("mcMask");
        strip->setMask(mask);
        for (const auto& item : strip->children())
            item->setCacheAsBitmap(cached);
        screen->getChildAs<DisplayContainer>("mcContainer")->addChild(strip);
        root->addChild(screen);
        DragScroll::Settings settings;
        settings.axis = DragScroll::Axis::HORIZONTAL;
        settings.boundsWidth = mask->width();
        settings.boundsHeight = mask->height();
        scroll = std::make_unique<DragScroll>(strip, settings);
        strip->addEventListener(
            EventType::MOUSE_MOVE,
            [this](Event& event) {
                const auto& pointer = static_cast<const PointerEvent&>(event);
                scroll->continueDrag(pointer.stageX, pointer.stageY);
            },
            true);
        renderer.renderAll(*root);
        root->pointerMove(fingerX, 600);
        root->pointerDown(fingerX, 600);
        scroll->startDrag(fingerX, 600);
    }

    // One frame: the finger moves 8 units (480 units a second), sweeping the middle of the window.
    void frame() {
        Scheduler::instance().advance(16);
        fingerX += step;
        if (fingerX < 100 || fingerX > 540)
            step = -step;
        root->pointerMove(fingerX, 600);
        renderer.render(*root);
    }
};

void BM_DragFrame(benchmark::State& state) {
    DragScene scene(true);
    for (int i = 0; i < 20; ++i)
        scene.frame();  // past the hold area
    for (auto _ : state)
        scene.frame();
    if (!scene.scroll->isMoving())
        state.SkipWithError("the strip does not follow the finger");
}

// Every part drawn, none from a kept picture: what the screen costs to draw from nothing.
void BM_FullRedraw(benchmark::State& state) {
    DragScene scene(false);
    for (auto _ : state)
        scene.renderer.renderAll(*scene.root);
}

struct CardScene {
    std::shared_ptr<Clip> strip = ArtworkLibrary::app().instantiateAs<Clip>("A_ScrollLogros");
    std::unique_ptr<Logro1> logro;

    CardScene() {
        const char* dir = std::getenv("TORNEVIK_BENCH_DIR");
        std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path().string();
        _path = (folder / ("tornevik-logros-bench-" + std::to_string(getpid()) + ".db")).string();
        LocalStorage::useStorePath(_path);
        logro = std::make_unique<Logro1>(strip->getChildAs<Clip>("mcLogro1"));
    }
    ~CardScene() {
        logro.reset();
        LocalStorage::resetInstance();
        std::filesystem::remove(_path);
    }

private:
    std::string _path;
};

void BM_ShareCard(benchmark::State& state) {
    CardScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.logro->drawCard());
}

void BM_CardFill(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BitmapData::create(AbstractLogro::CARD_WIDTH, AbstractLogro::CARD_HEIGHT, false, 0xFFFFFFFF));
}

BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShareCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardFill)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const BudgetTable table({
        {"BM_DragFrame", "BM_FullRedraw", "target < 10% of budget, <= 0.3x the full redraw"},
        {"BM_FullRedraw", "", ""},
        {"BM_ShareCard", "BM_CardFill", "target < 100% of budget"},
        {"BM_CardFill", "", "the floor"},
    });
    table.run(argc, argv);
    return 0;
}
