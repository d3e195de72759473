/*
 * Gives the shared menu screen two routes, automatic and manual training; each entry pairs a
 * button's clip and id with the screen it opens.
 */
#include "app/states/StateMenuEntrenar.h"

#include "app/states/StateEntrenarAuto.h"
#include "app/states/StateEntrenarManual.h"

StateMenuEntrenar::StateMenuEntrenar(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StateMenuSeccion(std::move(params), "StateMenuEntrenar", "A_MenuEntrenar",
                       {{"btnAutomatico", "automatico", Q3VX_StateClass::of<StateEntrenarAuto>()},
                        {"btnManual", "manual", Q3VX_StateClass::of<StateEntrenarManual>()}}) {}
