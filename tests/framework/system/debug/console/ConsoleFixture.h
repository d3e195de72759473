/*
 * Gives the console pane tests a common base that holds the console singleton, attaches main and
 * switches debugging on. A test finds a clip by its path of names, sends it a pointer event, then
 * reads back the row text or the state of a pane. The console member is initialised while the
 * fixture is being constructed, so the virtual clock is chosen before the console is asked for and
 * before SetUp runs.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/FrameworkTestSupport.h"
#include "framework/display/ui/Q3VX_SystemWindow.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleElementsController.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Log.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Type.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Watch.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"

namespace frameworktest {

// The console of the app's artwork on an initialised stage, with debugging on.
class ConsoleFixture : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        attachMain();
        console.setDebugEnabled(true);
    }

    // These accessors dereference without a check, so they need artwork that holds all three
    // panes.
    Q3VX_ConsoleElementsController& elements() { return *console.elementsController(); }
    Q3VX_ConsoleElement_Log& logPane() { return *elements().logPane(); }
    Q3VX_ConsoleElement_Type& typePane() { return *elements().typePane(); }
    Q3VX_ConsoleElement_Watch& watchPane() { return *elements().watchPane(); }

    // Walks down one name per step. A missing name ends the walk with nullptr, and so does a last
    // child that is not a Clip; the parents on the way need only be containers.
    std::shared_ptr<platform::Clip> part(const std::shared_ptr<platform::DisplayContainer>& from,
                                         const std::string& path) {
        std::shared_ptr<platform::DisplayContainer> at = from;
        std::size_t start = 0;
        while (at) {
            std::size_t slash = path.find('/', start);
            // On the last name slash is npos, so the length is far too large and substr cuts it at
            // the end of the path.
            auto child = at->getChildAs<platform::DisplayContainer>(path.substr(start, slash - start));
            if (slash == std::string::npos)
                return std::dynamic_pointer_cast<platform::Clip>(child);
            at = child;
            start = slash + 1;
        }
        return nullptr;
    }
    // A child of the console clip by a path of names ("mcWindowElements/mcLogTab").
    std::shared_ptr<platform::Clip> consolePart(const std::string& path) {
        return part(console.consoleMC(), path);
    }

    // A pointer event sent straight to a clip, as the display root would deliver it.
    static void send(const std::shared_ptr<platform::DisplayObject>& clip, const char* kind) {
        platform::PointerEvent event(kind, true, true);
        clip->dispatchEvent(event);
    }
    static void press(const std::shared_ptr<platform::DisplayObject>& clip) {
        send(clip, platform::EventType::MOUSE_DOWN);
    }

    // A hidden row counts as empty whatever its text field still holds, so "" means missing,
    // hidden or blank.
    std::string rowText(int row) {
        auto clip = consolePart("mcWindowElements/mcLogTab/mcTextMsg_" + std::to_string(row));
        if (!clip || !clip->visible())
            return "";
        auto text = clip->getChildAs<platform::TextField>("tfText");
        return text ? text->text() : "";
    }

    // The console is built (and its refresh timer armed) on the virtual clock.
    static Q3VX_Console& virtualConsole() {
        platform::Scheduler::instance().useVirtualClock();
        return Q3VX_Console::getInstance();
    }
    Q3VX_Console& console = virtualConsole();
};

}  // namespace frameworktest
