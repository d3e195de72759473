/*
 * Redirects show and hide together to the SYSTEM layer, so hide looks for the same parent that
 * show gave the window.
 */
#include "framework/display/ui/Q3VX_SystemWindow.h"

#include "framework/stage/Q3VX_StageLayerTypes.h"

void Q3VX_SystemWindow::show() {
    showOnLayer(Q3VX_StageLayerTypes::SYSTEM);
}

void Q3VX_SystemWindow::hide() {
    hideFromLayer(Q3VX_StageLayerTypes::SYSTEM);
}
