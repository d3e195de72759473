#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "platform/display/Point.h"

namespace platform {
class DisplayRoot;
class PointerEvent;
}  // namespace platform
class IMouseCapture;
class IMouseMove;
class IMouseStage;

// The stage-wide pointer input. Presses, releases, double clicks and wheel turns that reach the
// display root are handled when they arrive; moves are only recorded then, and the game loop's
// tick (update) processes the latest one, so several moves between two ticks are handled once, at
// the last position. It also keeps a hover focus among the stage's capture elements.
//
// Subscribers are plain pointers: a receiver unsubscribes before it dies. Changing a subscriber
// list during a delivery is safe: the delivery walks a copy and skips receivers removed meanwhile.
//
// A singleton: getInstance() builds it on first use.
class Q3VX_InputMouse : public ICommonBehaviour {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static Q3VX_InputMouse& getInstance();

    explicit Q3VX_InputMouse(const Lock* lock = nullptr);
    ~Q3VX_InputMouse() override;
    Q3VX_InputMouse(const Q3VX_InputMouse&) = delete;
    Q3VX_InputMouse& operator=(const Q3VX_InputMouse&) = delete;

    // Starts listening on the display root for presses, releases, double clicks, moves and wheel.
    void init(platform::DisplayRoot* stage);
    // The per-tick step: the latest move, then the hover re-check.
    void update() override;
    void destroy() override {}

    bool suscribeMove(IMouseMove* receiver);
    bool unsuscribeMove(IMouseMove* receiver);
    bool suscribeStage(IMouseStage* receiver);
    bool unsuscribeStage(IMouseStage* receiver);

    // The hover focus, or nullptr.
    std::shared_ptr<IMouseCapture> focusOver() const { return _focusOver.lock(); }

    // Entry points of the display root's events (also used by tests without a root).
    void onMouseMove(const platform::Point& position);
    void onMouseDown(const platform::Point& position);
    void onMouseUp(const platform::Point& position);
    void onDoubleClick(const platform::Point& position);
    void onMouseWheel(const platform::Point& position);

private:
    enum class Kind { DOWN, UP, DOUBLE_CLICK, WHEEL };
    void processEvent(Kind kind, const platform::Point& position);
    void processMove(const platform::Point& position);
    static bool hits(IMouseCapture& element, const platform::Point& position);
    static std::shared_ptr<IMouseCapture> hitTest(const std::vector<std::shared_ptr<IMouseCapture>>& list,
                                                  const platform::Point& position);
    void setFocus(const std::shared_ptr<IMouseCapture>& element);

    platform::DisplayRoot* _stage = nullptr;
    std::weak_ptr<IMouseCapture> _focusOver;
    std::optional<platform::Point> _moveEvent;
    std::optional<platform::Point> _lastMousePosition;
    std::vector<IMouseMove*> _moveSuscribers;
    std::vector<IMouseStage*> _stageSuscribers;
};
