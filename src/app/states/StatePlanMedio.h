#pragma once

#include "app/states/StatePlanUnaPagina.h"

// The medium plan, on A_PlanMedio1.
class StatePlanMedio : public StatePlanUnaPagina {
public:
    explicit StatePlanMedio(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
