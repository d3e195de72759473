/*
 * Maps the ids of the app's sections to their state classes and switches the game loop to the one
 * asked for. One table holds the sections; stateFor() searches it and open() acts on the result.
 * An unknown id or a null loop ends in a console warning and false, with the current state left as
 * it is.
 */
#include "app/ui/SectionScreens.h"

#include "app/states/StateHistorial.h"
#include "app/states/StateIntroPlanes.h"
#include "app/states/StateListadoLogros.h"
#include "app/states/StateMenu.h"
#include "app/states/StateMenuEntrenar.h"
#include "app/states/StateMenuEstadisticas.h"
#include "app/states/StateTipoRutinas.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/debug/console/Q3VX_Console.h"

// Built on the first call and shared afterwards, so the returned reference stays valid. Each row
// holds a function that yields the state class, called only when its id is matched.
const std::array<SectionScreens::Section, 6>& SectionScreens::sections() {
    static const std::array<Section, 6> rows = {{
        {"btnEntrenar", "entrenar", &Q3VX_StateClass::of<StateMenuEntrenar>},
        {"btnRutinas", "rutinas", &Q3VX_StateClass::of<StateTipoRutinas>},
        {"btnEstadisticas", "estadisticas", &Q3VX_StateClass::of<StateMenuEstadisticas>},
        {"btnPlanes", "planes", &Q3VX_StateClass::of<StateIntroPlanes>},
        {"btnLogros", "logros", &Q3VX_StateClass::of<StateListadoLogros>},
        {"btnHistorial", "historial", &Q3VX_StateClass::of<StateHistorial>, false},
    }};
    return rows;
}

std::optional<Q3VX_StateClass> SectionScreens::stateFor(const std::string& id) {
    // The logo leads to the main menu, which has no row in the table.
    if (id == "logo")
        return Q3VX_StateClass::of<StateMenu>();
    for (const Section& section : sections())
        if (id == section.id)
            return section.screen();
    return std::nullopt;
}

bool SectionScreens::open(Q3VX_AbstractGameLoop* loop, const std::string& id, const char* origin) {
    const std::optional<Q3VX_StateClass> target = stateFor(id);
    if (!target || !loop) {
        // A null loop is the reason logged even when the id is unknown too.
        Q3VX_Console::getInstance().addLog(origin, (loop ? NO_SCREEN : NO_LOOP) + id,
                                           Q3VX_ConsoleMessageTypes::WARNING);
        return false;
    }
    loop->changeState(*target);
    return true;
}
