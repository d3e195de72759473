/*
 * Supplies the artwork symbol and three button routes to StateMenuSeccion, which builds the
 * buttons and handles their releases. Each route ties a child clip and an id to the screen it
 * opens.
 */
#include "app/states/StateMenuEstadisticas.h"

#include "app/states/StateEstadisticaPeso.h"
#include "app/states/StateEstadisticaRepeticiones.h"
#include "app/states/StateHistorial.h"

StateMenuEstadisticas::StateMenuEstadisticas(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StateMenuSeccion(
          std::move(params), "StateMenuEstadisticas", "A_MenuEstadisticas",
          {{"btnPeso", "peso", Q3VX_StateClass::of<StateEstadisticaPeso>()},
           {"btnRepeticiones", "repeticiones", Q3VX_StateClass::of<StateEstadisticaRepeticiones>()},
           {"btnHistorial", "historial", Q3VX_StateClass::of<StateHistorial>()}}) {}
