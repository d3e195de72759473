#pragma once

#include <memory>

#include "app/states/StateRutinaPaginada.h"

// The paged player of routine 2, advanced, on the artwork A_Rutina2A.
class StateRutina2A : public StateRutinaPaginada {
public:
    static constexpr const char* SYMBOL = "A_Rutina2A";

    explicit StateRutina2A(std::shared_ptr<Q3VX_AbstractStateParameters> params)
        : StateRutinaPaginada(std::move(params), SYMBOL) {}
};
