/*
 * Shows the achievements on a horizontal strip that a drag, the wheel, the arrows and the page
 * keys all move. They share one value, the strip's x, so a new movement first calls stopMoving(),
 * and while _dragging is set the wheel and the card steps do nothing. DragScroll supplies the
 * range: maxX() is the position of card 0, and x falls towards minX() as later cards come into
 * view. Wheel and card steps both finish in slideToCard(). destroy() cuts off the sources of input
 * before it frees what their handlers use.
 */
#include "app/states/StateListadoLogros.h"

#include <algorithm>
#include <cmath>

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
    // A missing strip is logged and replaced by an empty clip, so the code below can use _strip
    // without testing it.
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
    // The release is heard on the root because the finger may have left the strip by then.
    if (platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage())
        listenAhead(*root, platform::EventType::MOUSE_UP, &StateListadoLogros::onRootUp);
    // The wheel works over the whole artwork, not just over the strip.
    listenAhead(*artwork, platform::EventType::MOUSE_WHEEL, &StateListadoLogros::onWheel);
    (_mcContainer ? _mcContainer : artwork)->addChild(_strip);
    auto arrow = [this](const std::string& kind, Q3VX_GenericButton* button) { onArrow(kind, button); };
    _btnAnterior = _parts.addButton(artwork, "btnAnterior", "anterior", arrow, "StateListadoLogros::create");
    _btnSiguiente =
        _parts.addButton(artwork, "btnSiguiente", "siguiente", arrow, "StateListadoLogros::create");
    // The direction is used directly as a number of cards.
    _pageKeys = std::make_unique<PageKeys>([this](int direction) { moveByCards(direction); });

    _manager = std::make_unique<LogrosManager>(_strip);
    _shareOutcome = std::make_unique<ShareOutcome>();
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
    // Lets a drag pull the strip past either end.
    settings.holdToEnds = false;
    // The mask is the visible window, so its size sets the bounds; without a mask the defaults of
    // Settings stay.
    if (_mcMask) {
        settings.boundsWidth = _mcMask->width();
        settings.boundsHeight = _mcMask->height();
    }
    settings.initialPositionX = 0;
    settings.initialPositionY = 0;
    return settings;
}

// Registers two listeners, yet the handler runs once per event: the first covers events from
// inside the object, the second those aimed at the object itself.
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
        // Without this test an event from a child would reach the handler a second time while
        // bubbling.
        if (event.eventPhase() == platform::EventPhase::AT_TARGET)
            withPointer(event, [this, handler](const auto& p) { (this->*handler)(p); });
    }));
}

void StateListadoLogros::removeListeners() {
    // The display root is not ours to keep alive: a handle whose dispatcher is gone does nothing.
    _listening.clear();
}

void StateListadoLogros::onStripDown(const platform::PointerEvent& event) {
    // A second press during a drag is ignored, so the drag keeps its starting point.
    if (_dragging)
        return;
    // A slide, a pending wheel settle or a throw would otherwise go on moving the strip under the
    // finger.
    stopMoving();
    _scroll->startDrag(event.stageX, event.stageY);
    _dragging = true;
}

void StateListadoLogros::onStripMove(const platform::PointerEvent& event) {
    // A mouse also moves over the strip with no press; those moves are dropped.
    if (_dragging)
        _scroll->continueDrag(event.stageX, event.stageY);
}

void StateListadoLogros::onRootUp(const platform::PointerEvent&) {
    _scroll->release();
    _dragging = false;
}

int StateListadoLogros::lastCard() const {
    if (!_scroll)
        return 0;
    // A partial last card counts as a card: a range of 1200 units is 2.4 steps, so the last card
    // is 3. The small subtraction keeps a rounding error just above a whole number from adding one
    // more, and max() covers a negative range.
    return std::max(0, static_cast<int>(std::ceil((_scroll->maxX() - _scroll->minX()) / CARD_STEP - 1e-9)));
}

int StateListadoLogros::nearestCard() const {
    if (!_scroll || !_strip)
        return 0;
    // With maxX() at 0, an x of -700 is 1.4 cards and gives card 1, while -750 gives card 2. The
    // clamp covers a strip pulled past an end.
    const int card = static_cast<int>(std::lround((_scroll->maxX() - _strip->x()) / CARD_STEP));
    return std::clamp(card, 0, lastCard());
}

void StateListadoLogros::moveByCards(int cards) {
    if (!_scroll || _dragging)
        return;
    slideToCard(std::clamp(nearestCard() + cards, 0, lastCard()));
}

void StateListadoLogros::slideToCard(int card) {
    stopMoving();
    // The last card may lie less than a full step away: with maxX() at 0 and minX() at -1200, card
    // 3 would be at -1500 and stops at -1200.
    const double x = std::max(_scroll->minX(), _scroll->maxX() - card * CARD_STEP);
    platform::TweenEngine::Options options;
    options.ease = platform::Ease::QUAD_OUT;
    _slide = platform::TweenEngine::instance().to(_strip, SLIDE_S, {{"x", x}}, options);
}

void StateListadoLogros::stopMoving() {
    auto& tweens = platform::TweenEngine::instance();
    tweens.kill(_slide);
    tweens.kill(_wheelSettle);
    // Zero stands for no tween, so an ended movement is not killed again by its old id.
    _slide = _wheelSettle = 0;
    if (_scroll)
        _scroll->stop();
}

void StateListadoLogros::onWheel(const platform::PointerEvent& event) {
    if (!_scroll || _dragging || event.delta == 0)
        return;
    stopMoving();
    // A step away from the user shows the cards to the left, as a page scrolls up.
    _wheelDirection = event.delta > 0 ? -1 : 1;
    // The step is applied at once and held within the range, so the wheel cannot pull past an end
    // as a drag can.
    const double x = _strip->x() + event.delta * WHEEL_STEP;
    _strip->setX(std::clamp(x, _scroll->minX(), _scroll->maxX()));
    // stopMoving() above cancelled the previous wait, so only the last of several quick steps
    // leads to a settle.
    _wheelSettle = platform::TweenEngine::instance().delayedCall(
        WHEEL_SETTLE_S, [this] { settleWheel(); }, _strip);
}

void StateListadoLogros::settleWheel() {
    // This call has already fired, so its id is forgotten before slideToCard() stops the other
    // movements.
    _wheelSettle = 0;
    const double cards = (_scroll->maxX() - _strip->x()) / CARD_STEP;
    // Already on a whole card (to a rounding error) is where it stays.
    const double whole = std::round(cards);
    // One step forward from card 0 leaves the strip at 0.5 and rounds up to card 1; one step back
    // from card 1 also leaves 0.5 but rounds down to card 0.
    int card = std::abs(cards - whole) < 1e-6 ? static_cast<int>(whole)
               : _wheelDirection > 0          ? static_cast<int>(std::ceil(cards))
                                              : static_cast<int>(std::floor(cards));
    slideToCard(std::clamp(card, 0, lastCard()));
}

void StateListadoLogros::onArrow(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP)
        return;
    // The reporting button is told apart by its address; whatever is not btnAnterior moves
    // forward.
    moveByCards(button == _btnAnterior.get() ? -1 : 1);
}

void StateListadoLogros::destroy() {
    // The keys, tweens and listeners go first because their callbacks use _scroll and _strip,
    // which are freed below.
    _pageKeys.reset();
    stopMoving();
    removeListeners();
    _parts.release();
    // The manager exists only once create() has made it.
    if (_manager)
        _manager->destroy();
    _manager.reset();
    _shareOutcome.reset();
    _scroll.reset();
    _strip.reset();
    _mcContainer.reset();
    _mcMask.reset();
    Q3VX_AbstractState::destroy();
}
