#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/system/debug/console/Q3VX_ConsoleMessage.h"
#include "platform/display/Clip.h"
#include "platform/display/Rect.h"

class Q3VX_GenericButton;
class Q3VX_GenericDragButton;
class Q3VX_ConsoleMessageWindow;

// The log page of the console: six rows of the filtered message list with a scroll bar. Each row
// shows "number. origin :: text" in its type's colour; a press on a row opens a message window with
// the message in full (one window per row position: a second press replaces it).
//
// Every refresh filters the console's list through the type filter (a message whose type the filter
// does not list is dropped) and scrolls to the end. While paused, the list on display is filtered
// again instead, so new messages stay out until the log runs again.
//
// Without a page clip or a filter query the pane says so on the debug output and stays inert.
class Q3VX_ConsoleElement_Log : public ICommonBehaviour {
public:
    using CheckList = std::function<std::map<std::string, bool>()>;

    static constexpr const char* MC_MSG_PREFIX = "mcTextMsg_";
    static constexpr const char* BAR_BUTTON = "mcLogBarButton";
    static constexpr const char* BAR_BUTTON_UP = "mcLogBarButtonUp";
    static constexpr const char* BAR_BUTTON_DOWN = "mcLogBarButtonDown";
    static constexpr std::int32_t TOTAL_MSG = 6;
    // The thumb's travel, in the page's coordinates.
    static constexpr platform::Rect SCROLL_BOUNDS{414.55, 51.6, 0, 161.1};

    Q3VX_ConsoleElement_Log(std::shared_ptr<platform::Clip> source, CheckList checkList);
    ~Q3VX_ConsoleElement_Log() override;

    // Filters and shows the list scrolled to its end; see the class comment for `paused`.
    void updateLog(bool paused);

    void update() override {}
    // The pane lives as long as its owner; nothing to tear down early.
    void destroy() override {}

    bool isInert() const { return !_source; }
    std::int32_t index() const { return _index; }
    // The filtered list on display; none before the first refresh.
    const std::optional<std::vector<Q3VX_ConsoleMessage>>& msg() const { return _msg; }
    const std::vector<std::shared_ptr<Q3VX_ConsoleMessageWindow>>& msgWindows() const { return _msgWindows; }

private:
    // The messages of the list whose type the filter shows, in order.
    template <class List>
    std::vector<Q3VX_ConsoleMessage> filter(const List& list) const;
    // Shows the rows from _index, filtering the list again first unless it was just filtered.
    void updateLogByIndex(bool refilter = true);
    void updatePosition();
    void onScroll(const std::string& kind, Q3VX_GenericButton* button);
    void onRow(const std::string& kind, Q3VX_GenericButton* button);
    std::int32_t listLength() const;

    std::shared_ptr<platform::Clip> _source;
    std::shared_ptr<Q3VX_GenericDragButton> _barButton;
    std::shared_ptr<Q3VX_GenericButton> _barButtonUp;
    std::shared_ptr<Q3VX_GenericButton> _barButtonDown;
    std::int32_t _index = 0;
    std::optional<std::vector<Q3VX_ConsoleMessage>> _msg;
    std::vector<std::shared_ptr<Q3VX_GenericButton>> _msgButton;
    std::vector<std::shared_ptr<Q3VX_ConsoleMessageWindow>> _msgWindows;
    CheckList _checkList;
};
