#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/Ease.h"

namespace platform {

class DisplayObject;

struct TweenOptions {
    Ease ease = Ease::QUAD_OUT;
    double delay = 0;                  // seconds
    std::function<void()> onComplete;  // after the end values are in place
    std::function<void()> onUpdate;    // after each frame's values are in place
};

// Property tweens and delayed calls, advanced on the display-frame ticks of the Scheduler.
//
// A tween moves numeric properties of one display object from their values when it starts to the
// given end values over `duration` seconds, after `delay` seconds, along an easing curve
// (Ease::QUAD_OUT unless another is given). Built-in properties: "x", "y", "alpha", "scaleX",
// "scaleY", "rotation", "width", "height" (through the scale); an object may register more with
// registerProperty. Time is measured from the call of to() on the scheduler's clock, so under the virtual
// clock a tween of 0.5 s made at 0 ms puts its end values in place, and calls its completion, on the frame at
// 500 ms. The start values are read on the tween's first frame at or after its delay.
//
// A second tween of the same property of the same object: the newer tween takes the property
// over when it starts (after its delay, on its first frame). From then on only the newer tween
// moves that property; the older one keeps moving its other properties, and once it has none
// left it is dropped without calling its completion. A tween waiting out its delay touches
// nothing, so a delayed tween does not stop a running one before its own time comes.
//
// killTweensOf stops every tween of an object and its delayed calls, without completions; the
// properties stay where they are. Tweens hold weak handles: a tween whose object has been
// destroyed is dropped without completion. Callbacks may start and kill tweens freely: a tween
// started in a callback first advances on the next frame; a tween killed is not advanced again.
// Bad arguments (no object, an unknown property, a negative or non-finite duration, delay or
// end value) return 0 and start nothing.
class TweenEngine {
public:
    using Id = std::uint64_t;
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    using Options = TweenOptions;

    static TweenEngine& instance();

    Id to(const std::shared_ptr<DisplayObject>& target, double duration,
          const std::vector<std::pair<std::string, double>>& values, Options options = Options());
    // Calls `callback` after `delay` seconds (on the scheduler's timers, exact to the millisecond).
    // With an owner, the call is dropped when the owner is destroyed and killTweensOf(owner)
    // cancels it.
    Id delayedCall(double delay, std::function<void()> callback,
                   const std::shared_ptr<DisplayObject>& owner = nullptr);

    // Stops every tween and delayed call of `target`; returns how many were stopped.
    int killTweensOf(const DisplayObject* target);
    // Stops one tween or delayed call, without its completion.
    bool kill(Id id);
    bool isActive(Id id) const;
    bool isTweening(const DisplayObject* target) const;
    std::size_t activeCount() const { return _tweens.size() + _calls.size(); }

    // Makes a property of one object tweenable by name (also to replace a built-in one for it).
    bool registerProperty(const std::shared_ptr<DisplayObject>& target, const std::string& name,
                          Getter getter, Setter setter);

    // Drops every tween, delayed call and registered property (tests, shutdown).
    void reset();

private:
    struct Channel {
        std::string name;
        double from = 0, to = 0;
        Getter get;
        Setter set;
    };
    struct Tween {
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* key = nullptr;
        std::int64_t startUs = 0;  // end of the delay
        std::int64_t durationUs = 0;
        Ease ease = Ease::QUAD_OUT;
        bool started = false;
        std::vector<Channel> channels;
        std::function<void()> onComplete, onUpdate;
    };
    struct Call {
        std::uint64_t timer = 0;
        const DisplayObject* owner = nullptr;
        std::weak_ptr<DisplayObject> ownerHandle;
        bool owned = false;
    };
    struct Registered {
        std::weak_ptr<DisplayObject> target;
        std::map<std::string, std::pair<Getter, Setter>> properties;
    };

    TweenEngine() = default;
    bool accessor(const std::shared_ptr<DisplayObject>& target, const std::string& name, Getter& get,
                  Setter& set) const;
    void ensureTicking();
    void onFrame();
    void start(Id id, Tween& tween);
    void dropRegistrationsOfDeadObjects();

    Id _nextId = 1;
    std::map<Id, Tween> _tweens;
    std::map<Id, Call> _calls;
    std::map<const DisplayObject*, Registered> _registered;
    std::uint64_t _frameListener = 0;
};

}  // namespace platform
