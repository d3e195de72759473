#pragma once

#include <memory>

#include "app/states/StateMenuSeccion.h"

// The statistics menu (A_MenuEstadisticas): "repeticiones" opens the chart of the last seven days,
// "peso" the chart of the last weigh-ins, "historial" the list of every series and weigh-in.
class StateMenuEstadisticas : public StateMenuSeccion {
public:
    explicit StateMenuEstadisticas(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
