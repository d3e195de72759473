/*
 * Runs the one-page plan screen on the artwork A_PlanRapido1.
 */
#include "app/states/StatePlanRapido.h"

StatePlanRapido::StatePlanRapido(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StatePlanUnaPagina(std::move(params), "A_PlanRapido1") {}
