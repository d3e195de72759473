#pragma once

#include <memory>

#include "app/states/StateRutinaPaginada.h"

// The paged player of routine 2 for beginners, on the artwork A_Rutina2.
class StateRutina2 : public StateRutinaPaginada {
public:
    static constexpr const char* SYMBOL = "A_Rutina2";

    explicit StateRutina2(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), SYMBOL) {}
};
