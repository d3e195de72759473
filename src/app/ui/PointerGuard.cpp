/*
 * Puts a transparent cover on the INTERFACE layer and takes it off once two conditions hold: no
 * timer is pending and no press is held. The timer and the cover's MOUSE_UP both lead to
 * dropWhenDone(), so whichever comes last removes it. Being raised is simply the cover having a
 * parent.
 */
#include "app/ui/PointerGuard.h"

#include <algorithm>

#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "platform/display/DisplayRoot.h"
#include "platform/events/Event.h"

namespace {
platform::DisplayRoot* displayRoot() {
    if (platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage())
        return root;
    return platform::DisplayRoot::current();
}
}  // namespace

std::shared_ptr<platform::DisplayContainer> PointerGuard::makeCover(const std::string& name) {
    auto cover = std::make_shared<platform::DisplayContainer>();
    cover->setName(name);
    Q3VX_Stage& stage = Q3VX_Stage::getInstance();
    // A stage that has no size yet still gets a cover with an area, 640 by 1136.
    const double width = stage.stageWidth() > 0 ? stage.stageWidth() : 640;
    const double height = stage.stageHeight() > 0 ? stage.stageHeight() : 1136;
    cover->graphics().beginFill(0x000000, 0);
    cover->graphics().drawRect(0, 0, width, height);
    cover->graphics().endFill();
    for (const char* type :
         {platform::EventType::MOUSE_DOWN, platform::EventType::MOUSE_UP, platform::EventType::CLICK,
          platform::EventType::DOUBLE_CLICK, platform::EventType::MOUSE_WHEEL})
        cover->addEventListener(type, [](platform::Event& event) { event.stopPropagation(); });
    return cover;
}

PointerGuard::PointerGuard(const std::string& name)
    : _cover(makeCover(name)), _focusScope(Q3VX_FocusChain::getInstance().scope(_cover)) {
    // This listener runs although makeCover() has already added one for MOUSE_UP, because that one
    // stops only the propagation to other objects.
    _cover->addEventListener(platform::EventType::MOUSE_UP, [this](platform::Event&) { dropWhenDone(); });
}

PointerGuard::~PointerGuard() {
    cancelTimer();
    drop();
}

void PointerGuard::raise(std::int64_t ms) {
    platform::DisplayRoot* root = displayRoot();
    const bool held = root && root->isPointerDown();
    // With the cover already up, raise(0) goes on and adds it to the layer again.
    if (ms <= 0 && !held && !isRaised())
        return;
    platform::Scheduler& scheduler = platform::Scheduler::instance();
    const std::int64_t now = scheduler.now();
    // Only a later end replaces the timer: after raise(300) at 1000 the end is 1300, so raise(100)
    // at 1100 changes nothing, while raise(400) at 1100 moves it to 1500.
    if (ms > 0 && now + ms > _until) {
        cancelTimer();
        _until = now + ms;
        _timer = scheduler.setTimeout(ms, [this] {
            // Cleared first, since dropWhenDone() takes a nonzero id for a timer still pending.
            _timer = 0;
            dropWhenDone();
        });
    }
    if (auto layer = Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE))
        layer->addElement(_cover, true);
}

void PointerGuard::dropWhenDone() {
    platform::DisplayRoot* root = displayRoot();
    if (_timer || (root && root->isPointerDown()))
        return;
    drop();
}

void PointerGuard::drop() {
    cancelTimer();
    // A stale end would keep a shorter raise() after an early drop from setting its timer.
    _until = 0;
    if (auto* parent = _cover->parent())
        parent->removeChild(_cover.get());
}

void PointerGuard::cancelTimer() {
    if (_timer) {
        platform::Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
}
