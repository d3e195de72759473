/*
 * Reports artwork that could not be found as a console error, listed under the function that
 * looked for it.
 */
#include "app/ui/MissingArtwork.h"

#include "framework/system/debug/console/Q3VX_Console.h"

void MissingArtwork::log(const std::string& name, const char* origin) {
    Q3VX_Console::getInstance().addLog(origin, "The artwork has no " + name, Q3VX_ConsoleMessageTypes::ERROR);
}
