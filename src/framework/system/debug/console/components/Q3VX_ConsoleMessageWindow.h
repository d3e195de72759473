#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/display/ui/Q3VX_SystemWindow.h"
#include "framework/system/debug/console/Q3VX_ConsoleMessage.h"

namespace platform {
class TextField;
}

// A small system window showing one logged message in full: its origin in the clip's "tfText" and
// its text in "tfTextVars" (either may be missing). Its id is the log pane's row position that
// opened it. Build it with Q3VX_AbstractWindow::build<Q3VX_ConsoleMessageWindow>(id, clip, message).
class Q3VX_ConsoleMessageWindow : public Q3VX_SystemWindow {
public:
    Q3VX_ConsoleMessageWindow(std::string id, std::shared_ptr<platform::Clip> source,
                              std::optional<Q3VX_ConsoleMessage> msg);

    const std::string& messageID() const { return id(); }
    const std::optional<Q3VX_ConsoleMessage>& msg() const { return _msg; }

    // Shows the window, then fills its text fields; without a message it logs and leaves them.
    void show() override;
    void destroy() override;

private:
    std::optional<Q3VX_ConsoleMessage> _msg;
    std::shared_ptr<platform::TextField> _tf;
};
