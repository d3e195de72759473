#pragma once

#include "framework/display/ui/Q3VX_SimpleWindow.h"

// A window shown on the SYSTEM layer, above every interface window.
class Q3VX_SystemWindow : public Q3VX_SimpleWindow {
public:
    using Q3VX_SimpleWindow::Q3VX_SimpleWindow;

    void show() override;
    void hide() override;
};
