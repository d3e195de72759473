/*
 * Takes over the title clip; a null one is reported but still leaves a usable, empty bar.
 */
#include "framework/system/debug/console/Q3VX_ConsoleBar.h"

#include "platform/debug/DebugOutput.h"

Q3VX_ConsoleBar::Q3VX_ConsoleBar(std::shared_ptr<platform::Clip> source) : _source(std::move(source)) {
    if (!_source)
        platform::DebugOutput::writeLine("FrameWork.ERROR: source for 'ConsoleBarController' is null");
}
