// Event dispatch through a display tree 6 levels deep: a bubbling event dispatched to the deepest
// object, with a capture and a bubble listener on every level; and a pointer press and release
// found by hit testing the same tree. Prints each result as a share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include "BudgetTable.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/time/Scheduler.h"

using namespace platform;

namespace {

struct DeepTree {
    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(640, 1136);
    std::shared_ptr<DisplayObject> leaf;
    int calls = 0;

    DeepTree() {
        Scheduler::instance().useVirtualClock();
        std::shared_ptr<DisplayContainer> parent = root;
        for (int depth = 0; depth < 5; ++depth) {
            // Siblings at every level, so that hit testing has something to pass over.
            for (int i = 0; i < 4; ++i) {
                auto sibling = std::make_shared<Shape>();
                sibling->graphics().beginFill(0x2A2C33);
                sibling->graphics().drawRect(0, 0, 40, 40);
                sibling->setPosition(300 + i * 50, 0);
                parent->addChild(sibling);
            }
            auto level = std::make_shared<DisplayContainer>();
            level->setPosition(10, 10);
            parent->addChild(level);
            parent = level;
        }
        auto button = std::make_shared<DisplayContainer>();
        button->graphics().beginFill(0xCEDE00);
        button->graphics().drawRoundRect(0, 0, 200, 80, 48);
        parent->addChild(button);
        leaf = button;
        for (DisplayObject* object = leaf.get(); object; object = object->parent()) {
            for (const char* type : {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK, "ping"}) {
                object->addEventListener(
                    type, [this](Event&) { ++calls; }, true);
                object->addEventListener(type, [this](Event&) { ++calls; });
            }
        }
    }
};

void BM_DispatchSixDeep(benchmark::State& state) {
    DeepTree tree;
    for (auto _ : state) {
        Event event("ping", true);
        tree.leaf->dispatchEvent(event);
    }
    benchmark::DoNotOptimize(tree.calls);
}

void BM_PointerPressSixDeep(benchmark::State& state) {
    DeepTree tree;
    for (auto _ : state) {
        tree.root->pointerDown(100, 90);
        tree.root->pointerUp(100, 90);
    }
    if (tree.calls == 0)
        state.SkipWithError("the press did not reach the button");
}

BENCHMARK(BM_DispatchSixDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerPressSixDeep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const BudgetTable table({
        {"BM_DispatchSixDeep", "", ""},
        {"BM_PointerPressSixDeep", "", ""},
    });
    table.run(argc, argv);
    return 0;
}
