#pragma once

#include <memory>

#include "app/states/StateRutinaPaginada.h"

// The paged player of routine 1, advanced, on the artwork A_Rutina1A.
class StateRutina1A : public StateRutinaPaginada {
public:
    static constexpr const char* SYMBOL = "A_Rutina1A";

    explicit StateRutina1A(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), SYMBOL) {}
};
