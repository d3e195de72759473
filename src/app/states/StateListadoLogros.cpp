#include "app/states/StateListadoLogros.h"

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
        Q3VX_Console::getInstance().addLog("StateListadoLogros::create",
                                           std::string("The artwork has no ") + STRIP_SYMBOL,
                                           Q3VX_ConsoleMessageTypes::ERROR);
        _strip = std::make_shared<platform::Clip>();
    }
    if (_mcMask)
        _strip->setMask(_mcMask);
    // The items stay as they are while the strip moves under the finger: each is drawn once into a
    // picture of its own and then only copied to its new place.
    for (const auto& item : _strip->children())
        item->setCacheAsBitmap(true);
    // A press bubbles up from the item it lands on; a share button stops it on the way.
    _listening.push_back({_strip.get(), _strip->addEventListener(
                                            platform::EventType::MOUSE_DOWN, [this](platform::Event& event) {
                                                withPointer(event, [this](const auto& p) { onStripDown(p); });
                                            })});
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
    _listening.push_back(
        {&object, object.addEventListener(
                      type,
                      [this, handler](platform::Event& event) {
                          withPointer(event, [this, handler](const auto& p) { (this->*handler)(p); });
                      },
                      true)});
    // The capture phase leaves out the object's own events; the target phase brings them.
    _listening.push_back({&object, object.addEventListener(type, [this, handler](platform::Event& event) {
                              if (event.eventPhase() == platform::EventPhase::AT_TARGET)
                                  withPointer(event, [this, handler](const auto& p) { (this->*handler)(p); });
                          })});
}

void StateListadoLogros::removeListeners() {
    platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage();
    for (const Listening& listening : _listening) {
        // The display root is not ours to keep alive: only the one still in place is touched.
        if (listening.target == _strip.get() || listening.target == root)
            listening.target->removeEventListener(listening.id);
    }
    _listening.clear();
}

void StateListadoLogros::onStripDown(const platform::PointerEvent& event) {
    if (_dragging || _destroyed)
        return;
    _scroll->startDrag(event.stageX, event.stageY);
    _dragging = true;
}

void StateListadoLogros::onStripMove(const platform::PointerEvent& event) {
    if (_dragging && !_destroyed)
        _scroll->continueDrag(event.stageX, event.stageY);
}

void StateListadoLogros::onRootUp(const platform::PointerEvent&) {
    if (_destroyed)
        return;
    _scroll->release();
    _dragging = false;
}

void StateListadoLogros::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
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
