#pragma once

#include <memory>
#include <vector>

#include "app/logros/LogrosManager.h"
#include "app/logros/ShareOutcome.h"
#include "app/states/ScreenParts.h"
#include "app/ui/PageKeys.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scroll/DragScroll.h"
#include "platform/tween/TweenEngine.h"

// The achievement list: the strip A_ScrollLogros of the ten items, seen through the window mcMask
// of A_Logros (it masks the strip, which sits in mcContainer), dragged sideways with a finger.
// The items and their looks are built anew on every visit (LogrosManager).
//
// The drag: a press on the strip starts it (a press on a share button stays with the button and
// starts none), moves over the strip continue it, and a release anywhere on the display root ends
// it and throws the strip. The strip follows only after HOLD_AREA units sideways, at half speed
// past either end, and after the release slows down along an exponential ease-out over THROW_S
// seconds to stop with its right edge at or right of the window's and its left edge at or left of
// it (platform::DragScroll). Moves and the release are taken before any object on their way can
// stop them, so a finger passing over a share button keeps dragging. A new touch during a throw
// stops it where it is.
//
// Card by card: the arrows btnAnterior and btnSiguiente and the page keys (PageKeys) move the strip
// one card (CARD_STEP units) from the whole card nearest to it, sliding over SLIDE_S seconds and
// stopping at either end. The wheel (a mouse or a touchpad) moves it WHEEL_STEP units a step at
// once and, WHEEL_SETTLE_S seconds after the last step, slides it on to the next whole card in the
// direction it last moved, so a single wheel step moves one card.
//
// While the list is up, a toast tells what became of a share (ShareOutcome).
class StateListadoLogros : public Q3VX_AbstractState {
public:
    static constexpr const char* SYMBOL = "A_Logros";
    static constexpr const char* STRIP_SYMBOL = "A_ScrollLogros";
    static constexpr double HOLD_AREA = 20;
    static constexpr double THROW_S = 0.5;
    static constexpr double CARD_STEP = 500;
    static constexpr double SLIDE_S = 0.3;
    static constexpr double WHEEL_STEP = CARD_STEP / 2;
    static constexpr double WHEEL_SETTLE_S = 0.2;

    explicit StateListadoLogros(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::Clip>& strip() const { return _strip; }
    // The whole card nearest to the strip's position, from 0.
    int nearestCard() const;
    int lastCard() const;
    void moveByCards(int cards);

protected:
    void create() override;

private:
    platform::DragScroll::Settings scrollSettings() const;
    // Calls `handler` for every `type` event aimed at `object` or inside it, ahead of the objects
    // inside (capture phase, and the object's own target phase).
    void listenAhead(platform::EventDispatcher& object, const char* type,
                     void (StateListadoLogros::*handler)(const platform::PointerEvent&));
    void removeListeners();
    void onStripDown(const platform::PointerEvent& event);
    void onStripMove(const platform::PointerEvent& event);
    void onRootUp(const platform::PointerEvent& event);
    void onWheel(const platform::PointerEvent& event);
    void onArrow(const std::string& kind, Q3VX_GenericButton* button);
    void slideToCard(int card);
    void settleWheel();
    void stopMoving();

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayContainer> _mcContainer;
    std::shared_ptr<platform::DisplayObject> _mcMask;
    std::shared_ptr<platform::Clip> _strip;
    std::unique_ptr<LogrosManager> _manager;
    std::unique_ptr<ShareOutcome> _shareOutcome;
    std::unique_ptr<platform::DragScroll> _scroll;
    std::vector<platform::Subscription> _listening;
    std::shared_ptr<Q3VX_GenericButton> _btnAnterior;
    std::shared_ptr<Q3VX_GenericButton> _btnSiguiente;
    std::unique_ptr<PageKeys> _pageKeys;
    platform::TweenEngine::Id _slide = 0;
    platform::TweenEngine::Id _wheelSettle = 0;
    int _wheelDirection = 0;
    bool _dragging = false;
};
