#pragma once

#include <memory>
#include <vector>

#include "app/logros/LogrosManager.h"
#include "app/states/ScreenParts.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scroll/DragScroll.h"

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
class StateListadoLogros : public Q3VX_AbstractState {
public:
    static constexpr const char* SYMBOL = "A_Logros";
    static constexpr const char* STRIP_SYMBOL = "A_ScrollLogros";
    static constexpr double HOLD_AREA = 20;
    static constexpr double THROW_S = 0.5;

    explicit StateListadoLogros(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::Clip>& strip() const { return _strip; }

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

    ScreenParts _parts;
    std::shared_ptr<platform::DisplayContainer> _mcContainer;
    std::shared_ptr<platform::DisplayObject> _mcMask;
    std::shared_ptr<platform::Clip> _strip;
    std::unique_ptr<LogrosManager> _manager;
    std::unique_ptr<platform::DragScroll> _scroll;
    std::vector<platform::Subscription> _listening;
    bool _dragging = false;
};
