#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/core/Q3VX_AbstractState.h"

// What a screen hands to changeState: a way to build a state from a parameter record, and a name
// by which two requests are compared for sameness of class.
//
//     _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
//
// A factory that returns nullptr builds no state; the loop logs it and keeps the current state.
class Q3VX_StateClass {
public:
    using Factory =
        std::function<std::shared_ptr<Q3VX_AbstractState>(std::shared_ptr<Q3VX_AbstractStateParameters>)>;

    Q3VX_StateClass(std::string name, Factory factory)
        : _name(std::move(name)), _factory(std::move(factory)) {}

    // The class token of a state type: built with its (parameters) constructor, then create().
    template <class State>
    static Q3VX_StateClass of() {
        static_assert(std::is_base_of_v<Q3VX_AbstractState, State>,
                      "a state class derives from Q3VX_AbstractState");
        return Q3VX_StateClass(
            typeid(State).name(), [](std::shared_ptr<Q3VX_AbstractStateParameters> params) {
                std::shared_ptr<Q3VX_AbstractState> state = std::make_shared<State>(std::move(params));
                state->create();
                return state;
            });
    }

    const std::string& name() const { return _name; }
    bool sameAs(const Q3VX_StateClass& other) const { return _name == other._name; }

    // Builds a state (constructor, then create()); nullptr when the factory makes none.
    std::shared_ptr<Q3VX_AbstractState> build(std::shared_ptr<Q3VX_AbstractStateParameters> params) const {
        return _factory ? _factory(std::move(params)) : nullptr;
    }

private:
    std::string _name;
    Factory _factory;
};
