#pragma once

#include "framework/core/Q3VX_AbstractState.h"

// The placeholder state, current from the loop's construction until its first change.
class Q3VX_DefaultState : public Q3VX_AbstractState {
public:
    explicit Q3VX_DefaultState(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
