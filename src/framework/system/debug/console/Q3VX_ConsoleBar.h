#pragma once

#include <memory>

#include "platform/display/Clip.h"

// The title bar of the console window. It only holds the clip; the window's drag handle and the
// controls placed over it do the work.
class Q3VX_ConsoleBar {
public:
    // Without a clip it says so on the debug output.
    explicit Q3VX_ConsoleBar(std::shared_ptr<platform::Clip> source);

    const std::shared_ptr<platform::Clip>& source() const { return _source; }
    void destroy() { _source.reset(); }

private:
    std::shared_ptr<platform::Clip> _source;
};
