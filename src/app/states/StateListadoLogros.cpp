#include "app/states/StateListadoLogros.h"

#include "app/ui/MissingArtwork.h"
#include "app/ui/SubMenu.h"
#include "app/utils/ScreenTransition.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/DisplayRoot.h"

namespace {

// Pointer events carry their position; an event of the same name without one is not a finger.
template <typename Handler>
void withPointer(const platform::Event& event, Handler handler) {
    if (const auto* pointer = dynamic_cast<const platform::PointerEvent*>(&event))
        handler(*pointer);
}

}  // namespace

StateListadoLogros::StateListadoLogros(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateListadoLogros::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateListadoLogros::create");
    _mcContainer = artwork->getChildAs<platform::DisplayContainer>("mcContainer");
    _mcMask = artwork->getChildByName("mcMask");

    _strip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(STRIP_SYMBOL);
    if (!_strip) {
        MissingArtwork::log(STRIP_SYMBOL, "StateListadoLogros::create");
        _strip = std::make_shared<platform::Clip>();
    }
    if (_mcMask)
        _strip->setMask(_mcMask);
    // The items stay as they are while the strip moves under the finger: each is drawn once into a
    // picture of its own and then only copied to its new place.
    for (const auto& item : _strip->children())
        item->setCacheAsBitmap(true);
    // A press bubbles up from the item it lands on; a share button stops it on the way.
    _listening.push_back(_strip->listen(platform::EventType::MOUSE_DOWN, [this](platform::Event& event) {
        withPointer(event, [this](const auto& p) { onStripDown(p); });
    }));
    listenAhead(*_strip, platform::EventType::MOUSE_MOVE, &StateListadoLogros::onStripMove);
    if (platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage())
        listenAhead(*root, platform::EventType::MOUSE_UP, &StateListadoLogros::onRootUp);
    (_mcContainer ? _mcContainer : artwork)->addChild(_strip);

    _manager = std::make_unique<LogrosManager>(_strip);
    _scroll = std::make_unique<platform::DragScroll>(_strip, scrollSettings());

    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

platform::DragScroll::Settings StateListadoLogros::scrollSettings() const {
    platform::DragScroll::Settings settings;
    settings.axis = platform::DragScroll::Axis::HORIZONTAL;
    settings.ease = platform::Ease::EXPO_OUT;
    settings.duration = THROW_S;
    settings.holdArea = HOLD_AREA;
    settings.holdToEnds = false;
    if (_mcMask) {
        settings.boundsWidth = _mcMask->width();
        settings.boundsHeight = _mcMask->height();
    }
    settings.initialPositionX = 0;
    settings.initialPositionY = 0;
    return settings;
}

void StateListadoLogros::listenAhead(platform::EventDispatcher& object, const char* type,
                                     void (StateListadoLogros::*handler)(const platform::PointerEvent&)) {
    _listening.push_back(object.listen(
        type,
        [this, handler](platform::Event& event) {
            withPointer(event, [this, handler](const auto& p) { (this->*handler)(p); });
        },
        true));
    // The capture phase leaves out the object's own events; the target phase brings them.
    _listening.push_back(object.listen(type, [this, handler](platform::Event& event) {
        if (event.eventPhase() == platform::EventPhase::AT_TARGET)
            withPointer(event, [this, handler](const auto& p) { (this->*handler)(p); });
    }));
}

void StateListadoLogros::removeListeners() {
    // The display root is not ours to keep alive: a handle whose dispatcher is gone does nothing.
    _listening.clear();
}

void StateListadoLogros::onStripDown(const platform::PointerEvent& event) {
    if (_dragging)
        return;
    _scroll->startDrag(event.stageX, event.stageY);
    _dragging = true;
}

void StateListadoLogros::onStripMove(const platform::PointerEvent& event) {
    if (_dragging)
        _scroll->continueDrag(event.stageX, event.stageY);
}

void StateListadoLogros::onRootUp(const platform::PointerEvent&) {
    _scroll->release();
    _dragging = false;
}

void StateListadoLogros::destroy() {
    removeListeners();
    _parts.release();
    if (_manager)
        _manager->destroy();
    _manager.reset();
    _scroll.reset();
    _strip.reset();
    _mcContainer.reset();
    _mcMask.reset();
    Q3VX_AbstractState::destroy();
}
