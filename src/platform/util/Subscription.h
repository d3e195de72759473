#pragma once

#include <functional>
#include <utility>

namespace platform {

// Ownership of running work (a timer, a listener, a sensor subscription): the work ends when the
// handle is dropped, reset with end(), or overwritten by another handle. Ending runs the stop
// function once; a default-made or moved-from handle holds nothing. Move-only, so that exactly
// one owner ends the work.
//
// A handle must not outlive what its stop function names unless that function checks it (the
// services that hand out handles capture an id or a weak lifetime token, never a bare pointer).
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> stop) : _stop(std::move(stop)) {}
    Subscription(Subscription&& other) noexcept : _stop(std::exchange(other._stop, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            end();
            _stop = std::exchange(other._stop, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { end(); }

    // The stop function is taken out before it runs, so it may drop this handle's owner.
    void end() {
        if (auto stop = std::exchange(_stop, nullptr))
            stop();
    }
    bool active() const { return static_cast<bool>(_stop); }

private:
    std::function<void()> _stop;
};

}  // namespace platform
