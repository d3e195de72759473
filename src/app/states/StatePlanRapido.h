#pragma once

#include "app/states/StatePlanUnaPagina.h"

// The fast plan, on A_PlanRapido1.
class StatePlanRapido : public StatePlanUnaPagina {
public:
    explicit StatePlanRapido(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
