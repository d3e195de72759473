/*
 * Turns a section id into a state class by comparing strings, and open() hands that class to the
 * game loop. An unknown id or a null loop ends in a logged warning and false, before any state
 * change.
 */
#include "app/ui/SectionScreens.h"

#include "app/states/StateIntroPlanes.h"
#include "app/states/StateListadoLogros.h"
#include "app/states/StateMenu.h"
#include "app/states/StateMenuEntrenar.h"
#include "app/states/StateMenuEstadisticas.h"
#include "app/states/StateTipoRutinas.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/system/debug/console/Q3VX_Console.h"

std::optional<Q3VX_StateClass> SectionScreens::stateFor(const std::string& id) {
    if (id == "logo")
        return Q3VX_StateClass::of<StateMenu>();
    if (id == "entrenar")
        return Q3VX_StateClass::of<StateMenuEntrenar>();
    if (id == "rutinas")
        return Q3VX_StateClass::of<StateTipoRutinas>();
    if (id == "estadisticas")
        return Q3VX_StateClass::of<StateMenuEstadisticas>();
    if (id == "planes")
        return Q3VX_StateClass::of<StateIntroPlanes>();
    if (id == "logros")
        return Q3VX_StateClass::of<StateListadoLogros>();
    return std::nullopt;
}

bool SectionScreens::open(Q3VX_AbstractGameLoop* loop, const std::string& id, const char* origin) {
    const std::optional<Q3VX_StateClass> target = stateFor(id);
    if (!target || !loop) {
        // The text depends on the loop alone, so when both are lacking the loop is reported: id
        // "foo" with a null loop logs NO_LOOP followed by "foo", not NO_SCREEN.
        Q3VX_Console::getInstance().addLog(origin, (loop ? NO_SCREEN : NO_LOOP) + id,
                                           Q3VX_ConsoleMessageTypes::WARNING);
        return false;
    }
    loop->changeState(*target);
    return true;
}
