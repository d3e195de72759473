/*
 * Runs property tweens and delayed calls on the scheduler's clock. to() resolves each property
 * name to a getter and setter and stores the tween; the object is not changed until onFrame(),
 * which calls start() on the first frame past the delay, writes the eased values and removes the
 * tween at its end. Delayed calls bypass the frames and use scheduler timers, but draw ids from
 * the same counter, so kill() and isActive() accept either kind. onFrame() gives up the frame
 * listener once no tween is left.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {

// Rounds to the nearest microsecond; plain truncation would lose one whenever the product lands
// just below a whole number.
std::int64_t secondsToMicros(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

// The bound of 1e7 seconds is 1e13 microseconds, which keeps the conversion and the later addition
// to the clock far inside 64 bits.
bool validTime(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds < 1e7;
}

}  // namespace

TweenEngine& TweenEngine::instance() {
    static TweenEngine engine;
    return engine;
}

bool TweenEngine::accessor(const std::shared_ptr<DisplayObject>& target, const std::string& name, Getter& get,
                           Setter& set) const {
    // Registered properties are looked up first, so they override built-in ones of the same name.
    // The map is keyed by address, which a new object can reuse after the old one dies; comparing
    // the locked handle rejects an entry left by the dead one.
    auto registered = _registered.find(target.get());
    if (registered != _registered.end() && registered->second.target.lock() == target) {
        auto property = registered->second.properties.find(name);
        if (property != registered->second.properties.end()) {
            get = property->second.first;
            set = property->second.second;
            return true;
        }
    }
    // Built-in properties. The raw pointer is only used while the tween holds the object locked.
    DisplayObject* o = target.get();
    if (name == "x") {
        get = [o] { return o->x(); };
        set = [o](double v) { o->setX(v); };
    } else if (name == "y") {
        get = [o] { return o->y(); };
        set = [o](double v) { o->setY(v); };
    } else if (name == "alpha") {
        get = [o] { return o->alpha(); };
        set = [o](double v) { o->setAlpha(v); };
    } else if (name == "scaleX") {
        get = [o] { return o->scaleX(); };
        set = [o](double v) { o->setScaleX(v); };
    } else if (name == "scaleY") {
        get = [o] { return o->scaleY(); };
        set = [o](double v) { o->setScaleY(v); };
    } else if (name == "width") {
        get = [o] { return o->width(); };
        set = [o](double v) { o->setWidth(v); };
    } else if (name == "height") {
        get = [o] { return o->height(); };
        set = [o](double v) { o->setHeight(v); };
    } else if (name == "rotation") {
        get = [o] { return o->rotation(); };
        set = [o](double v) { o->setRotation(v); };
    } else {
        return false;
    }
    return true;
}

TweenEngine::Id TweenEngine::to(const std::shared_ptr<DisplayObject>& target, double duration,
                                const std::vector<std::pair<std::string, double>>& values, Options options) {
    if (!target || values.empty() || !validTime(duration) || !validTime(options.delay)) {
        return 0;
    }
    // Built as a local and stored only when every channel has resolved, so one bad name or end
    // value among several leaves no half-made tween behind.
    Tween tween;
    for (const auto& [name, end] : values) {
        Channel channel;
        if (!std::isfinite(end) || !accessor(target, name, channel.get, channel.set)) {
            return 0;
        }
        channel.name = name;
        channel.to = end;
        // A property named twice in one call: the last value counts.
        auto same = std::find_if(tween.channels.begin(), tween.channels.end(),
                                 [&](const Channel& c) { return c.name == name; });
        if (same != tween.channels.end()) {
            *same = std::move(channel);
        } else {
            tween.channels.push_back(std::move(channel));
        }
    }
    tween.target = target;
    tween.key = target.get();
    // A call at 100 ms with a delay of 0.2 s and a duration of 0.5 s gets startUs 300000 and is
    // done once the clock reaches 800000.
    tween.startUs = Scheduler::instance().nowMicros() + secondsToMicros(options.delay);
    tween.durationUs = secondsToMicros(duration);
    tween.ease = options.ease;
    tween.onComplete = std::move(options.onComplete);
    tween.onUpdate = std::move(options.onUpdate);
    Id id = _nextId++;
    _tweens.emplace(id, std::move(tween));
    ensureTicking();
    return id;
}

TweenEngine::Id TweenEngine::delayedCall(double delay, std::function<void()> callback,
                                         const std::shared_ptr<DisplayObject>& owner) {
    if (!callback || !validTime(delay)) {
        return 0;
    }
    Id id = _nextId++;
    Call call;
    call.owned = owner != nullptr;
    call.owner = owner.get();
    call.ownerHandle = owner;
    // The timer takes whole milliseconds and the division drops the rest: 0.0155 s becomes 15500
    // µs, then 15 ms. The lambda captures the id and looks the entry up when it fires, because the
    // entry is stored only after the timer exists.
    call.timer = Scheduler::instance().setTimeout(secondsToMicros(delay) / 1000, [this, id, callback] {
        auto it = _calls.find(id);
        if (it == _calls.end()) {
            return;
        }
        // An empty weak handle also reports expired, so `owned` is needed to tell a call without
        // an owner from one whose owner has died.
        bool ownerGone = it->second.owned && it->second.ownerHandle.expired();
        // The entry goes before the callback runs, so the callback sees this call as no longer
        // active and may change _calls without disturbing an iterator in use here.
        _calls.erase(it);
        if (!ownerGone) {
            callback();
        }
    });
    _calls.emplace(id, call);
    return id;
}

int TweenEngine::killTweensOf(const DisplayObject* target) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    for (auto it = _tweens.begin(); it != _tweens.end();) {
        // Compares stored addresses only, so the object itself is not touched.
        if (it->second.key == target) {
            it = _tweens.erase(it);
            ++killed;
        } else {
            ++it;
        }
    }
    for (auto it = _calls.begin(); it != _calls.end();) {
        if (it->second.owned && it->second.owner == target) {
            Scheduler::instance().cancel(it->second.timer);
            it = _calls.erase(it);
            ++killed;
        } else {
            ++it;
        }
    }
    return killed;
}

bool TweenEngine::kill(Id id) {
    if (_tweens.erase(id) > 0) {
        return true;
    }
    auto call = _calls.find(id);
    if (call == _calls.end()) {
        return false;
    }
    Scheduler::instance().cancel(call->second.timer);
    _calls.erase(call);
    return true;
}

bool TweenEngine::isActive(Id id) const {
    return _tweens.count(id) != 0 || _calls.count(id) != 0;
}

bool TweenEngine::isTweening(const DisplayObject* target) const {
    return target != nullptr && std::any_of(_tweens.begin(), _tweens.end(),
                                            [&](const auto& entry) { return entry.second.key == target; });
}

bool TweenEngine::registerProperty(const std::shared_ptr<DisplayObject>& target, const std::string& name,
                                   Getter getter, Setter setter) {
    if (!target || name.empty() || !getter || !setter) {
        return false;
    }
    dropRegistrationsOfDeadObjects();
    auto& entry = _registered[target.get()];
    // A freshly created entry has an empty handle, so it passes through this assignment too, and
    // that is what sets its target.
    if (entry.target.lock() != target) {
        entry = Registered{target, {}};  // an old entry of a dead object at the same address
    }
    entry.properties[name] = {std::move(getter), std::move(setter)};
    return true;
}

// Objects give no notice when they die, so registerProperty() sweeps their entries before adding
// one. Erasing yields the next iterator, so only kept entries need std::next.
void TweenEngine::dropRegistrationsOfDeadObjects() {
    for (auto it = _registered.begin(); it != _registered.end();) {
        it = it->second.target.expired() ? _registered.erase(it) : std::next(it);
    }
}

// The timers live in the scheduler, so they are cancelled before the ids that name them are
// cleared. _nextId keeps counting, so an id from before the reset is not handed out again.
void TweenEngine::reset() {
    for (auto& [id, call] : _calls) {
        Scheduler::instance().cancel(call.timer);
    }
    _tweens.clear();
    _calls.clear();
    _registered.clear();
    if (_frameListener != 0) {
        Scheduler::instance().removeFrameListener(_frameListener);
        _frameListener = 0;
    }
}

void TweenEngine::ensureTicking() {
    // Registered anew for every tween: a scheduler reset (between tests) drops listeners without
    // telling their owners, and a stale id would leave tweens without ticks.
    Scheduler& scheduler = Scheduler::instance();
    // Removing the previous listener first keeps a single one; two would run onFrame() twice per
    // frame.
    if (_frameListener != 0) {
        scheduler.removeFrameListener(_frameListener);
    }
    _frameListener = scheduler.addFrameListener([this](std::int64_t) { onFrame(); });
}

void TweenEngine::start(Id id, Tween& tween) {
    tween.started = true;
    for (auto& channel : tween.channels) {
        // Frames process tweens in id order, so an older tween due in the same frame has already
        // written its value when a newer one reads its start here.
        channel.from = channel.get();
    }
    // The newer tween takes its properties from every other started tween of the same object.
    for (auto it = _tweens.begin(); it != _tweens.end();) {
        Tween& other = it->second;
        // Tweens still waiting keep their channels, and claim them in their own start(). If a
        // running tween moves x and y and a new one moves x, the old one loses x and carries on
        // with y.
        if (it->first == id || other.key != tween.key || !other.started) {
            ++it;
            continue;
        }
        auto& list = other.channels;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Channel& c) {
                                      return std::any_of(
                                          tween.channels.begin(), tween.channels.end(),
                                          [&](const Channel& mine) { return mine.name == c.name; });
                                  }),
                   list.end());
        // Erasing another map node leaves `tween` and the iterator held by onFrame() valid; the
        // tween's own id was skipped above.
        it = list.empty() ? _tweens.erase(it) : std::next(it);
    }
}

void TweenEngine::onFrame() {
    std::int64_t nowUs = Scheduler::instance().nowMicros();
    // Walk a snapshot of the ids: tweens made during the pass wait for the next frame, and ones
    // killed during the pass are skipped.
    std::vector<Id> ids;
    ids.reserve(_tweens.size());
    for (const auto& entry : _tweens) {
        ids.push_back(entry.first);
    }
    for (Id id : ids) {
        auto it = _tweens.find(id);
        if (it == _tweens.end() || nowUs < it->second.startUs) {
            continue;
        }
        // This strong reference lasts to the end of the iteration, so the raw pointers in the
        // built-in getters and setters stay valid even if a callback releases the object
        // elsewhere.
        auto target = it->second.target.lock();
        if (!target) {
            _tweens.erase(it);
            continue;
        }
        if (!it->second.started) {
            start(id, it->second);
        }
        Tween& tween = it->second;
        std::int64_t elapsed = nowUs - tween.startUs;
        // A zero duration is done at once, so the division below is not reached with a zero
        // divisor. Halfway through a QUAD_OUT tween from 10 to 20 the eased fraction is 0.75 and
        // the value written 17.5.
        bool done = elapsed >= tween.durationUs;
        double fraction = done ? 1.0 : Easing::apply(tween.ease, double(elapsed) / double(tween.durationUs));
        for (const auto& channel : tween.channels) {
            // The last frame writes `to` itself, since the interpolation could miss it by a
            // rounding error.
            channel.set(done ? channel.to : channel.from + (channel.to - channel.from) * fraction);
        }
        // Callbacks may kill or start tweens (also this one): take them out of the map first.
        auto onUpdate = tween.onUpdate;
        // onUpdate is copied because later frames may need it again, while onComplete runs once
        // and can be moved. Once either has been called, `tween` and `it` may be dangling and must
        // not be used.
        std::function<void()> onComplete;
        if (done) {
            onComplete = std::move(tween.onComplete);
            _tweens.erase(it);
        }
        if (onUpdate) {
            onUpdate();
        }
        if (onComplete) {
            onComplete();
        }
    }
    // Checked after the callbacks, so a tween started by a completion keeps the ticks going.
    if (_tweens.empty() && _frameListener != 0) {
        Scheduler::instance().removeFrameListener(_frameListener);
        _frameListener = 0;
    }
}

}  // namespace platform
