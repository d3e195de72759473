#pragma once

#include "framework/display/ui/Q3VX_AbstractWindow.h"

// The concrete window of the INTERFACE layer.
class Q3VX_SimpleWindow : public Q3VX_AbstractWindow {
public:
    using Q3VX_AbstractWindow::Q3VX_AbstractWindow;
};
