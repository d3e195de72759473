/*
 * Passes the parameter record to the base and adds no behaviour.
 */
#include "framework/core/Q3VX_DefaultState.h"

Q3VX_DefaultState::Q3VX_DefaultState(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}
