/*
 * Shows the console's messages in a fixed set of TOTAL_MSG row clips, which act as a window onto a
 * filtered copy of the message list. updateLog() builds that copy in _msg and moves to its end,
 * and updateLogByIndex() fills the rows from position _index on. The scroll controls change _index
 * and have the rows redrawn, while updatePosition() places the thumb to match. Pressing a row
 * opens a window with that message.
 */
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Log.h"

#include <algorithm>
#include <cmath>

#include "framework/display/ui/components/Q3VX_GenericDragButton.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleDeferredRelease.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleMessageWindow.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleScrollBar.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/debug/DebugOutput.h"
#include "platform/display/TextField.h"

namespace {
// Library symbol instantiated for each message window that a row opens.
constexpr const char* MESSAGE_WINDOW_SYMBOL = "WatchMsgMC";
}

Q3VX_ConsoleElement_Log::Q3VX_ConsoleElement_Log(std::shared_ptr<platform::Clip> source,
                                                 CheckList checkList) {
    // On failure _source stays null, and the refresh methods then return at once.
    if (!source || !checkList) {
        platform::DebugOutput::writeLine(
            "FrameWork.ERROR: source  or checker function in 'ConsoleLog' is NULL");
        return;
    }
    _source = std::move(source);
    _checkList = std::move(checkList);
    // Rows stay hidden until a refresh has a message for them; a row clip missing from the artwork
    // is tolerated.
    for (std::int32_t r = 0; r < TOTAL_MSG; ++r)
        if (auto row = _source->getChildByName(MC_MSG_PREFIX + std::to_string(r)))
            row->setVisible(false);
    auto scroll = [this](const std::string& kind, Q3VX_GenericButton* button) { onScroll(kind, button); };
    if (auto thumb = _source->getChildAs<platform::Clip>(BAR_BUTTON)) {
        thumb->setY(SCROLL_BOUNDS.y);
        // The middle, down and up ids tell the shared onScroll() handler which control sent the
        // event.
        _barButton = std::make_shared<Q3VX_GenericDragButton>(Q3VX_ConsoleGenericConstants::MIDDLE_ID, thumb,
                                                              SCROLL_BOUNDS, scroll);
    }
    if (auto down = _source->getChildAs<platform::Clip>(BAR_BUTTON_DOWN))
        _barButtonDown =
            std::make_shared<Q3VX_GenericButton>(Q3VX_ConsoleGenericConstants::DOWN_ID, down, scroll);
    if (auto up = _source->getChildAs<platform::Clip>(BAR_BUTTON_UP))
        _barButtonUp = std::make_shared<Q3VX_GenericButton>(Q3VX_ConsoleGenericConstants::UP_ID, up, scroll);
}

// Message windows are made from the artwork library and not from _source, so the ones still in the
// list are destroyed here.
Q3VX_ConsoleElement_Log::~Q3VX_ConsoleElement_Log() {
    for (const auto& window : _msgWindows)
        window->destroy();
}

// A template so that it accepts both the console's own list and the pane's vector. The messages
// are copied, so the result does not depend on the source list afterwards.
template <class List>
std::vector<Q3VX_ConsoleMessage> Q3VX_ConsoleElement_Log::filter(const List& list) const {
    // Read once per pass, so all messages are judged by the same flags.
    const std::map<std::string, bool> shown = _checkList();
    std::vector<Q3VX_ConsoleMessage> kept;
    kept.reserve(list.size());
    for (const auto& message : list) {
        // A type absent from the map is dropped like one switched off: with Log on and Error off,
        // just Log messages are kept.
        auto type = shown.find(message.typeMessage());
        if (type != shown.end() && type->second)
            kept.push_back(message);
    }
    return kept;
}

void Q3VX_ConsoleElement_Log::updateLog(bool paused) {
    if (!_source)
        return;
    // While paused, the list already held is filtered again, so new messages stay out and
    // switched-off types still disappear. What is dropped this way comes back with the next
    // unpaused refresh. With no list yet, the console's is fetched even when paused.
    if (paused && _msg) {
        _msg = filter(*_msg);
    } else {
        _msg = filter(Q3VX_Console::messages());
    }
    std::int32_t n = listLength();
    // Shows the newest page: if TOTAL_MSG were 10, 25 messages would start at 15 and fill the rows
    // with 15 to 24.
    _index = n <= TOTAL_MSG ? 0 : n - TOTAL_MSG;
    // Just filtered: no need to filter the list a second time.
    updateLogByIndex(false);
    // Comes after the redraw, which may have corrected _index.
    updatePosition();
}

std::int32_t Q3VX_ConsoleElement_Log::listLength() const {
    return _msg ? static_cast<std::int32_t>(_msg->size()) : 0;
}

void Q3VX_ConsoleElement_Log::updateLogByIndex(bool refilter) {
    if (!_source)
        return;
    // The old buttons must stop responding before new ones are attached to the same row clips.
    Q3VX_ConsoleDeferredRelease::release(_msgButton);
    // Hides all rows first, so a list shorter than before leaves no old text showing.
    for (std::int32_t r = 0; r < TOTAL_MSG; ++r)
        if (auto row = _source->getChildByName(MC_MSG_PREFIX + std::to_string(r)))
            row->setVisible(false);
    if (!_msg)
        return;
    if (refilter)
        _msg = filter(*_msg);
    std::int32_t n = listLength();
    // Brings _index into the range 0 to n - TOTAL_MSG. With 12 messages and 10 rows, -1 becomes 0
    // and 5 becomes 2; a list that fits on one page starts at 0. This has to follow the filtering,
    // which can shorten the list.
    _index = std::max(_index, 0);
    _index = n > TOTAL_MSG ? std::min(_index, n - TOTAL_MSG) : 0;

    const auto& types = Q3VX_Console::messagesTypes();
    auto onRowEvent = [this](const std::string& kind, Q3VX_GenericButton* button) { onRow(kind, button); };
    for (std::int32_t r = 0; r < TOTAL_MSG && _index + r < n; ++r) {
        auto row = _source->getChildAs<platform::Clip>(MC_MSG_PREFIX + std::to_string(r));
        if (!row)
            continue;
        // The button's id is the position in _msg, not the row number, so onRow() can find the
        // message without knowing _index.
        const std::int32_t position = _index + r;
        const Q3VX_ConsoleMessage& message = (*_msg)[position];
        _msgButton.push_back(std::make_shared<Q3VX_GenericButton>(std::to_string(position), row, onRowEvent));
        if (auto text = row->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::MSG_TEXT)) {
            text->setText(std::to_string(message.msgCount()) + ". " + message.origin() +
                          " :: " + message.message());
            auto type = std::find_if(types.begin(), types.end(),
                                     [&](const auto& t) { return t->id() == message.typeMessage(); });
            if (type != types.end())
                text->setTextColor((*type)->color());
        }
        row->setVisible(true);
    }
}

void Q3VX_ConsoleElement_Log::updatePosition() {
    if (!_msg || !_barButton || !_barButton->source())
        return;
    _barButton->source()->setY(Q3VX_ConsoleScrollBar::thumbY(_index, listLength(), TOTAL_MSG, SCROLL_BOUNDS));
}

// Hands the shared scroll bar code a snapshot of the index and length, plus callbacks to act on
// this pane. !_msg lets it tell a list never loaded from an empty one.
void Q3VX_ConsoleElement_Log::onScroll(const std::string& kind, Q3VX_GenericButton* button) {
    Q3VX_ConsoleScrollBar::onScroll(kind, button->id(),
                                    {_index, listLength(), !_msg, TOTAL_MSG, SCROLL_BOUNDS,
                                     _barButton ? _barButton->source().get() : nullptr,
                                     [this] {
                                         updatePosition();
                                         updateLogByIndex();
                                     },
                                     [this](std::int32_t row) {
                                         // The row is stored as given; updateLogByIndex() clamps
                                         // it before drawing.
                                         _index = row;
                                         updateLogByIndex();
                                     }});
}

void Q3VX_ConsoleElement_Log::onRow(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN)
        return;
    // A copy, so the id does not depend on the button while windows are closed and built.
    const std::string id = button->id();
    // At most one window per row position: a fresh one replaces the old.
    for (auto it = _msgWindows.begin(); it != _msgWindows.end();) {
        if ((*it)->messageID() == id) {
            (*it)->destroy();
            // erase() invalidates the iterator and returns the next one, so the loop advances
            // itself just in the other branch.
            it = _msgWindows.erase(it);
        } else {
            ++it;
        }
    }
    std::optional<Q3VX_ConsoleMessage> message;
    // Cannot fail to parse: row ids are made by std::to_string from positions that are never
    // negative.
    const std::size_t position = std::stoul(id);
    // If the position is no longer in the list, the window is built with an empty optional.
    if (_msg && position < _msg->size())
        message = (*_msg)[position];
    auto clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(MESSAGE_WINDOW_SYMBOL);
    // The window receives its own copy of the message, so later filtering of _msg cannot change or
    // invalidate it.
    auto window = Q3VX_AbstractWindow::build<Q3VX_ConsoleMessageWindow>(id, clip, std::move(message));
    _msgWindows.push_back(window);
    window->show();
}
