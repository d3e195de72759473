#pragma once

#include <memory>

#include "app/states/StateRutinaPaginada.h"

// The paged player of routine 1 for beginners, on the artwork A_Rutina1.
class StateRutina1 : public StateRutinaPaginada {
public:
    static constexpr const char* SYMBOL = "A_Rutina1";

    explicit StateRutina1(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), SYMBOL) {}
};
