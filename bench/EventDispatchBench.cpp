// Pointer events through a display tree six levels deep, against the 16.7 ms frame budget and
// against calling the same listeners directly (the floor: what the listeners themselves cost).
// Also the cost of one property change with the damage it causes.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BudgetTable.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

using namespace platform;

namespace {

constexpr int DEPTH = 6;
constexpr int SIBLINGS = 5;

class Panel : public DisplayContainer {
public:
    explicit Panel(Rect area) : _area(area) {}
    Rect contentBounds() const override { return _area; }
    bool hitContent(Point p, bool) const override { return _area.contains(p); }

private:
    Rect _area;
};

// A screen-like tree: on each level a few siblings, the last of which holds the next level. Every
// object on the path listens to MOUSE_DOWN in the capture and in the bubble phase.
struct Scene {
    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(640, 1136);
    std::shared_ptr<DisplayObject> leaf;
    long calls = 0;

    Scene() {
        std::shared_ptr<DisplayContainer> level = root;
        for (int depth = 0; depth < DEPTH; ++depth) {
            std::shared_ptr<DisplayContainer> next;
            for (int i = 0; i < SIBLINGS; ++i) {
                auto panel = std::make_shared<Panel>(Rect{0, 0, 600.0 - depth * 50, 1000.0 - depth * 50});
                panel->setPosition(i == SIBLINGS - 1 ? 10 : 700, 10);
                level->addChild(panel);
                next = panel;
            }
            for (bool capture : {true, false})
                next->addEventListener(
                    EventType::MOUSE_DOWN, [this](Event&) { ++calls; }, capture);
            level = next;
        }
        leaf = level;
        root->takeDamage();
    }
};

void BM_DirectListenerCalls(benchmark::State& state) {
    long calls = 0;
    std::vector<std::function<void(Event&)>> listeners(2 * DEPTH, [&calls](Event&) { ++calls; });
    for (auto _ : state) {
        PointerEvent event(EventType::MOUSE_DOWN, true);
        for (auto& listener : listeners)
            listener(event);
        benchmark::DoNotOptimize(calls);
    }
}

void BM_DispatchSixLevels(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        PointerEvent event(EventType::MOUSE_DOWN, true);
        event.stageX = event.stageY = 100;
        scene.leaf->dispatchEvent(event);
    }
    benchmark::DoNotOptimize(scene.calls);
}

void BM_PointerDownAndUpSixLevels(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.root->pointerDown(100, 100);
        scene.root->pointerUp(100, 100);
    }
    if (scene.calls == 0)
        state.SkipWithError("the press never reached the deepest panel");
}

void BM_PropertyChangeWithDamage(benchmark::State& state) {
    Scene scene;
    double x = 0;
    for (auto _ : state) {
        scene.leaf->setX(x = x > 50 ? 0 : x + 1);
        benchmark::DoNotOptimize(scene.root->takeDamage());
    }
}

BENCHMARK(BM_DirectListenerCalls);
BENCHMARK(BM_DispatchSixLevels);
BENCHMARK(BM_PointerDownAndUpSixLevels);
BENCHMARK(BM_PropertyChangeWithDamage);

}  // namespace

int main(int argc, char** argv) {
    const BudgetTable table({
        {"BM_DirectListenerCalls", "",
         "the floor: the " + std::to_string(2 * DEPTH) + " listeners called directly"},
        {"BM_DispatchSixLevels", "BM_DirectListenerCalls", ""},
        {"BM_PointerDownAndUpSixLevels", "BM_DirectListenerCalls", ""},
        {"BM_PropertyChangeWithDamage", "BM_DirectListenerCalls", ""},
    });
    table.run(argc, argv);
    return 0;
}
