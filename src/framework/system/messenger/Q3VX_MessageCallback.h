#pragma once

#include <any>
#include <functional>
#include <string>

// A messenger subscriber: a function of one optional payload (an empty std::any when the message
// carries none), with an identity so that it can be unsubscribed. Two callbacks are the same when
// they name the same owner object and the same operation:
//
//     Q3VX_MessageCallback(this, "StateIntro::onLoggedIn", [this](const std::any& p) { onLoggedIn(p); })
//
// A default-built callback is empty.
class Q3VX_MessageCallback {
public:
    using Function = std::function<void(const std::any& payload)>;

    Q3VX_MessageCallback() = default;
    Q3VX_MessageCallback(const void* owner, std::string name, Function function)
        : _owner(owner), _name(std::move(name)), _function(std::move(function)) {}

    bool empty() const { return !_function; }
    void operator()(const std::any& payload) const { _function(payload); }
    bool operator==(const Q3VX_MessageCallback& other) const {
        return _owner == other._owner && _name == other._name;
    }

    // The text naming the callback in log messages ("null" for an empty one).
    std::string toString() const { return empty() ? "null" : (_name.empty() ? "function" : _name); }

private:
    const void* _owner = nullptr;
    std::string _name;
    Function _function;
};
