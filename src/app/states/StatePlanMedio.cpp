/*
 * Runs the one-page plan screen on the artwork A_PlanMedio1.
 */
#include "app/states/StatePlanMedio.h"

StatePlanMedio::StatePlanMedio(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StatePlanUnaPagina(std::move(params), "A_PlanMedio1") {}
