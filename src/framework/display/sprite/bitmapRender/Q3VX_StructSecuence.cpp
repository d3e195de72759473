/*
 * Keeps shared frame handles in a vector and translates timeline numbers, which start at 1, into
 * its indices.
 */
#include "framework/display/sprite/bitmapRender/Q3VX_StructSecuence.h"

#include "framework/system/debug/console/Q3VX_Console.h"

void Q3VX_StructSecuence::addFrame(const Frame& frame) {
    // Keeping null out here is what lets destroy dereference the entries unchecked.
    if (!frame) {
        Q3VX_Console::getInstance().addLog("Q3VX_StructSecuence::addFrame", "NULL parameter!.",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    _frameSecuence.push_back(frame);
}

Q3VX_StructSecuence::Frame Q3VX_StructSecuence::getFrame(std::int32_t n) const {
    // With three frames, 1 to 3 map to indices 0 to 2, while 0 and 4 give nullptr.
    if (n < 1 || n > static_cast<std::int32_t>(_frameSecuence.size()))
        return nullptr;
    return _frameSecuence[n - 1];
}

void Q3VX_StructSecuence::destroy() {
    // A frame listed twice is destroyed twice; the second call finds its fields already dropped.
    for (const auto& frame : _frameSecuence)
        frame->destroy();
    _frameSecuence.clear();
    _frameSecuence.shrink_to_fit();
}
