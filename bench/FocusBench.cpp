// The keyboard's focus ring on the main menu's artwork (the top bar's two buttons and the hub's
// five): one Tab, from the key to the ring drawn around the next button; the redraw that Tab causes
// against a full redraw of the screen; and a frame while the ring rests on a button against the same
// frame without it (the ring follows its button every frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BudgetTable.h"
#include "HeadlessApp.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Clip.h"
#include "platform/render/Renderer.h"

namespace {

struct MenuScene {
    HeadlessApp app;
    platform::Renderer renderer{640, 1136};
    std::vector<std::shared_ptr<Q3VX_GenericButton>> buttons;

    MenuScene() {
        auto screen = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_Main");
        auto bar = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_SubMenu");
        if (!screen || !bar) {
            std::fprintf(stderr, "the app's artwork lacks A_Main or A_SubMenu\n");
            std::exit(1);
        }
        Q3VX_Stage& stage = Q3VX_Stage::getInstance();
        stage.addElement(screen, Q3VX_StageLayerTypes::BACKGROUND, true);
        stage.addElement(bar, Q3VX_StageLayerTypes::FOREGROUND, true);
        if (auto panel = bar->getChildByName("mcBotones"))
            panel->setVisible(false);
        for (const auto& [parent, name] :
             {std::pair{bar, "btnOpen"}, std::pair{bar, "btnLogo"}, std::pair{screen, "btnEntrenar"},
              std::pair{screen, "btnRutinas"}, std::pair{screen, "btnEstadisticas"},
              std::pair{screen, "btnPlanes"}, std::pair{screen, "btnLogros"}})
            if (auto clip = parent->getChildAs<platform::Clip>(name))
                buttons.push_back(std::make_shared<Q3VX_GenericButton>(name, clip));
        if (auto goal = screen->getChildByName("mcPesoIdeal"))
            goal->setVisible(false);
        renderer.renderAll(app.backend.root());
    }

    void tab() {
        app.backend.root().keyDown(Q3VX_KeyCodes::KEY_TAB, 9, false, false, false);
        app.backend.root().keyUp(Q3VX_KeyCodes::KEY_TAB, 9, false, false, false);
    }
};

MenuScene& scene() {
    static MenuScene* made = new MenuScene();
    return *made;
}

void BM_Tab(benchmark::State& state) {
    MenuScene& menu = scene();
    for (auto _ : state)
        menu.tab();
    benchmark::DoNotOptimize(Q3VX_FocusChain::getInstance().current());
}
BENCHMARK(BM_Tab);

void BM_TabRedraw(benchmark::State& state) {
    MenuScene& menu = scene();
    for (auto _ : state) {
        menu.tab();
        benchmark::DoNotOptimize(menu.renderer.render(menu.app.backend.root()));
    }
}
BENCHMARK(BM_TabRedraw);

void BM_FullRedraw(benchmark::State& state) {
    MenuScene& menu = scene();
    for (auto _ : state)
        menu.renderer.renderAll(menu.app.backend.root());
}
BENCHMARK(BM_FullRedraw);

// One tick of the loop and its frame, with or without the ring resting on a button.
void frames(benchmark::State& state, bool ring) {
    MenuScene& menu = scene();
    Q3VX_FocusChain::getInstance().reset();
    if (ring)
        menu.tab();
    menu.app.backend.advance(16);
    menu.renderer.render(menu.app.backend.root());
    for (auto _ : state) {
        menu.app.backend.advance(16);
        benchmark::DoNotOptimize(menu.renderer.render(menu.app.backend.root()));
    }
}

void BM_FrameRingResting(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_FrameRingResting);

void BM_FrameNoRing(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_FrameNoRing);

}  // namespace

int main(int argc, char** argv) {
    const BudgetTable table({
        {"BM_Tab", "", "target < 1% of budget"},
        {"BM_TabRedraw", "BM_FullRedraw", "target < 0.5x the full redraw"},
        {"BM_FullRedraw", "", ""},
        {"BM_FrameRingResting", "BM_FrameNoRing", "target: the ring adds < 0.1% of budget"},
        {"BM_FrameNoRing", "", ""},
    });
    table.run(argc, argv);
    return 0;
}
