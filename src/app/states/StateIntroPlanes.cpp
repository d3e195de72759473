/*
 * Feeds the shared menu screen one route: releasing btnNext on A_IntroPlanes opens
 * StateTipoPlanes.
 */
#include "app/states/StateIntroPlanes.h"

#include "app/states/StateTipoPlanes.h"

StateIntroPlanes::StateIntroPlanes(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StateMenuSeccion(std::move(params), "StateIntroPlanes", "A_IntroPlanes",
                       {{"btnNext", "next", Q3VX_StateClass::of<StateTipoPlanes>()}}) {}
