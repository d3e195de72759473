#pragma once

#include <memory>
#include <string>

#include "framework/display/ui/Q3VX_SystemWindow.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectStruct.h"

namespace platform {
class TextField;
}

// A small system window listing the watched properties of one registration, one line each
// ("name: value\n"), rewritten by update() on every console refresh. The title "tfText" shows the
// registration's name; "tfTextVars" takes the values. Its id is the watch row that opened it.
// Build it with Q3VX_AbstractWindow::build<Q3VX_WatchObjectWindow>(rowId, clip, registration).
class Q3VX_WatchObjectWindow : public Q3VX_SystemWindow {
public:
    // The value shown for a property the object does not have.
    static constexpr const char* MISSING_VALUE = "(no such property)";

    Q3VX_WatchObjectWindow(std::string id, std::shared_ptr<platform::Clip> source,
                           std::shared_ptr<Q3VX_WatchObjectStruct> object);

    // The registration's name.
    std::string objectID() const { return _object ? _object->id() : std::string(); }
    const std::string& text() const { return _text; }

    void show() override;
    void update() override;

private:
    std::shared_ptr<Q3VX_WatchObjectStruct> _object;
    std::string _text;
    std::shared_ptr<platform::TextField> _tf;
};
