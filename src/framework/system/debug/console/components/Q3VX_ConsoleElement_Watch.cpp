/*
 * Keeps a list of watched objects, draws one page of it as rows and opens a window for a row on
 * request. addWatch and removeWatch change the registrations and then call updateWatchList, which
 * throws the old rows away and builds new ones; scrolling ends there too. Row buttons report back
 * through onRow, which makes, shows or hides windows. Rows last until the next redraw, while
 * windows stay in their own list across scrolling and are refreshed by update.
 */
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Watch.h"

#include <algorithm>
#include <cmath>

#include "framework/display/ui/components/Q3VX_GenericDragButton.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleDeferredRelease.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleScrollBar.h"
#include "framework/system/debug/console/components/Q3VX_WatchObject.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectStruct.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectWindow.h"
#include "platform/artwork/ArtworkLibrary.h"

namespace {
constexpr const char* WATCH_WINDOW_SYMBOL = "WatchVarMC";

void logError(const char* origin, const char* message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::ERROR);
}
}  // namespace

Q3VX_ConsoleElement_Watch::Q3VX_ConsoleElement_Watch(std::shared_ptr<platform::Clip> source) {
    // Without a clip no buttons are made and updateWatchList draws nothing, yet addWatch and
    // removeWatch still maintain the list of registrations.
    if (!source) {
        Q3VX_Console::getInstance().addLog("Constructor::Q3VX_ConsoleElement_Watch", "Source Null",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    _source = std::move(source);
    for (std::int32_t r = 0; r < TOTAL_WATCH_VAR; ++r)
        if (auto row = _source->getChildByName(WATCH_VAR_PREFIX + std::to_string(r)))
            row->setVisible(false);
    auto scroll = [this](const std::string& kind, Q3VX_GenericButton* button) { onScroll(kind, button); };
    auto thumb = _source->getChildAs<platform::Clip>(BUTTON_BAR);
    // The list starts at row 0, so the thumb starts at the top of its track.
    if (thumb)
        thumb->setY(SCROLL_BOUNDS.y);
    _barButton = std::make_shared<Q3VX_GenericDragButton>(Q3VX_ConsoleGenericConstants::MIDDLE_ID, thumb,
                                                          SCROLL_BOUNDS, scroll);
    _barButtonDown = std::make_shared<Q3VX_GenericButton>(
        Q3VX_ConsoleGenericConstants::DOWN_ID, _source->getChildAs<platform::Clip>(BUTTON_BAR_DOWN), scroll);
    _barButtonUp = std::make_shared<Q3VX_GenericButton>(
        Q3VX_ConsoleGenericConstants::UP_ID, _source->getChildAs<platform::Clip>(BUTTON_BAR_UP), scroll);
}

Q3VX_ConsoleElement_Watch::~Q3VX_ConsoleElement_Watch() {
    for (const auto& window : _watchVarWindows)
        window->destroy();
}

void Q3VX_ConsoleElement_Watch::addWatch(const std::shared_ptr<IWatchable>& object, const std::string& name,
                                         const std::vector<std::string>& vars) {
    if (!object || vars.empty()) {
        logError("Q3VX_ConsoleElement_Watch::addWatch", "The parameters are null or invalid");
        return;
    }
    // The match is by ownership, so a registration whose object has died does not block a new
    // object at the same address.
    if (std::any_of(_watchElements.begin(), _watchElements.end(),
                    [&](const auto& element) { return element->watches(object); })) {
        logError("Q3VX_ConsoleElement_Watch::addWatch", "The object is already in the vector");
        return;
    }
    _watchElements.push_back(std::make_shared<Q3VX_WatchObjectStruct>(object, name, vars));
    // Redrawing with the default argument takes the list back to its first row.
    updateWatchList();
}

void Q3VX_ConsoleElement_Watch::removeWatch(const std::shared_ptr<IWatchable>& object) {
    if (!object) {
        logError("Q3VX_ConsoleElement_Watch::removeWatch", "The parameters are null or invalid");
        return;
    }
    auto found = std::find_if(_watchElements.begin(), _watchElements.end(),
                              [&](const auto& element) { return element->watches(object); });
    if (found == _watchElements.end()) {
        logError("Q3VX_ConsoleElement_Watch::removeWatch", "The object is not in the vector");
        return;
    }
    const std::string name = (*found)->id();
    auto window = std::find_if(_watchVarWindows.begin(), _watchVarWindows.end(),
                               [&](const auto& w) { return w->objectID() == name; });
    if (window != _watchVarWindows.end()) {
        (*window)->destroy();
        _watchVarWindows.erase(window);
    }
    // The iterator is still valid here because only the window list has changed since the search.
    // The redraw has to come after the erase, or it would build a row for the removed
    // registration.
    _watchElements.erase(found);
    updateWatchList();
}

void Q3VX_ConsoleElement_Watch::update() {
    // A copy: a window's update may log, and a log may reach code that changes the list.
    auto windows = _watchVarWindows;
    // The copied pointers also keep each window alive until the loop ends, even if it is dropped
    // from _watchVarWindows meanwhile.
    for (const auto& window : windows)
        window->update();
}

void Q3VX_ConsoleElement_Watch::updateWatchList(std::int32_t first) {
    if (!_source)
        return;
    const std::int32_t n = static_cast<std::int32_t>(_watchElements.size());
    // All rows are hidden first and only the filled ones shown again below, so with 3
    // registrations rows 3 to 11 stay hidden.
    for (std::int32_t r = 0; r < TOTAL_WATCH_VAR; ++r)
        if (auto row = _source->getChildByName(WATCH_VAR_PREFIX + std::to_string(r)))
            row->setVisible(false);
    // This comes before the empty check so that removing the last registration also drops its row
    // object.
    Q3VX_ConsoleDeferredRelease::release(_watchVars);
    if (n == 0)
        return;
    first = std::max(first, 0);
    // The last page stays full: with 15 registrations and 12 rows, a request for row 10 becomes
    // row 3.
    if (n > TOTAL_WATCH_VAR)
        first = std::min(first, n - TOTAL_WATCH_VAR);
    else
        first = 0;
    _index = first;
    auto onRowEvent = [this](const std::string& action, const std::string& rowId) { onRow(action, rowId); };
    for (std::int32_t r = 0; r < TOTAL_WATCH_VAR && first + r < n; ++r) {
        auto row = _source->getChildAs<platform::Clip>(WATCH_VAR_PREFIX + std::to_string(r));
        if (!row)
            continue;
        // The row id is the position in _watchElements, not the number of the clip. With first at
        // 3, the top clip gets id "3", so onRow can use the id as an index and find the same
        // window after scrolling.
        _watchVars.push_back(std::make_shared<Q3VX_WatchObject>(row, _watchElements[first + r],
                                                                std::to_string(first + r), onRowEvent));
        row->setVisible(true);
    }
}

void Q3VX_ConsoleElement_Watch::onRow(const std::string& action, const std::string& rowId) {
    auto window = std::find_if(_watchVarWindows.begin(), _watchVarWindows.end(),
                               [&](const auto& w) { return w->id() == rowId; });
    if (action == Q3VX_ConsoleGenericConstants::SHOW) {
        // A second Show reuses the window already made for this id, so there is at most one window
        // per row id.
        if (window != _watchVarWindows.end()) {
            (*window)->show();
            return;
        }
        // The id was written by std::to_string in updateWatchList, so it parses as a number;
        // std::stoul would throw on other text. The bounds check guards the unchecked indexing
        // below.
        const std::size_t position = std::stoul(rowId);
        if (position >= _watchElements.size())
            return;
        auto clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(WATCH_WINDOW_SYMBOL);
        auto made = Q3VX_AbstractWindow::build<Q3VX_WatchObjectWindow>(rowId, clip, _watchElements[position]);
        _watchVarWindows.push_back(made);
        made->show();
        // Updating at once means a new window need not wait for the next console refresh to get
        // its values.
        made->update();
    } else if (action == Q3VX_ConsoleGenericConstants::HIDE) {
        // Hide without a window does nothing. A hidden window stays in the list and goes on being
        // updated.
        if (window != _watchVarWindows.end())
            (*window)->hide();
    }
}

void Q3VX_ConsoleElement_Watch::updatePosition() {
    if (!_barButton || !_barButton->source())
        return;
    // With 20 registrations and 12 rows there are 8 scroll positions past the first, so index 4
    // puts the thumb at 4 / 8 * 180.9 + 33.4 = 123.85.
    _barButton->source()->setY(Q3VX_ConsoleScrollBar::thumbY(
        _index, static_cast<std::int32_t>(_watchElements.size()), TOTAL_WATCH_VAR, SCROLL_BOUNDS));
}

void Q3VX_ConsoleElement_Watch::onScroll(const std::string& kind, Q3VX_GenericButton* button) {
    const auto length = static_cast<std::int32_t>(_watchElements.size());
    // A press changes _index through the reference, possibly past an end; the thumb is placed
    // first, and updateWatchList then limits the index for a list that is not empty. A drag passes
    // its row straight to updateWatchList and leaves the thumb alone.
    Q3VX_ConsoleScrollBar::onScroll(kind, button->id(),
                                    {_index, length, _watchElements.empty(), TOTAL_WATCH_VAR, SCROLL_BOUNDS,
                                     _barButton ? _barButton->source().get() : nullptr,
                                     [this] {
                                         updatePosition();
                                         updateWatchList(_index);
                                     },
                                     [this](std::int32_t row) { updateWatchList(row); }});
}
