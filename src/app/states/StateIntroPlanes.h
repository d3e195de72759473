#pragma once

#include <memory>

#include "app/states/StateMenuSeccion.h"

// The page that introduces the training plans (A_IntroPlanes); "next" leads to the choice of pace.
class StateIntroPlanes : public StateMenuSeccion {
public:
    explicit StateIntroPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
