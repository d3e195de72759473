#pragma once

#include <memory>

#include "app/states/StateMenuSeccion.h"

// The training menu (A_MenuEntrenar), opened by "entrenar" on the hub and in the side menu:
// "automatico" leads to the live count (StateEntrenarAuto), "manual" to the series typed in by hand
// (StateEntrenarManual).
class StateMenuEntrenar : public StateMenuSeccion {
public:
    explicit StateMenuEntrenar(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
