/*
 * Shows one page of the console's message types as check boxes and writes each press back into the
 * type object, which holds the flag. updateTypes does the drawing: it reads the type list afresh,
 * limits the first row and builds new boxes, and both kinds of scrolling end in it. A press goes
 * through onCheck, which sets the flag before calling the owner's handler, so that handler finds
 * the new state in getCheckBoxs. Scroll lengths and flag lookups use _types as updateTypes last
 * read it.
 */
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Type.h"

#include <algorithm>
#include <cmath>

#include "framework/display/ui/components/Q3VX_GenericCheckBoxWithText.h"
#include "framework/display/ui/components/Q3VX_GenericDragButton.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleDeferredRelease.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleScrollBar.h"

Q3VX_ConsoleElement_Type::Q3VX_ConsoleElement_Type(std::shared_ptr<platform::Clip> source,
                                                   ActionCallback actionCallback) {
    // Returning before _source is set is what makes the pane inert: updateTypes tests it, and with
    // no bar buttons made no scroll event can arrive.
    if (!source || !actionCallback) {
        Q3VX_Console::getInstance().addLog("Constructor ConsoleTypes", "source or actionCallback null ",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    _source = std::move(source);
    _actionCallback = std::move(actionCallback);
    // One handler serves the three bar buttons, which are told apart by their ids.
    auto scroll = [this](const std::string& kind, Q3VX_GenericButton* button) { onScroll(kind, button); };
    _barButton = std::make_shared<Q3VX_GenericDragButton>(Q3VX_ConsoleGenericConstants::MIDDLE_ID,
                                                          _source->getChildAs<platform::Clip>(BAR_BUTTON),
                                                          SCROLL_BOUNDS, scroll);
    _barButtonDown = std::make_shared<Q3VX_GenericButton>(
        Q3VX_ConsoleGenericConstants::DOWN_ID, _source->getChildAs<platform::Clip>(BAR_BUTTON_DOWN), scroll);
    _barButtonUp = std::make_shared<Q3VX_GenericButton>(
        Q3VX_ConsoleGenericConstants::UP_ID, _source->getChildAs<platform::Clip>(BAR_BUTTON_UP), scroll);
    hideSlots();
}

Q3VX_ConsoleElement_Type::~Q3VX_ConsoleElement_Type() = default;

void Q3VX_ConsoleElement_Type::hideSlots() {
    for (std::int32_t r = 0; r < MAX_TYPES; ++r)
        if (auto slot = _source->getChildByName(TYPE_PREFIX + std::to_string(r)))
            slot->setVisible(false);
}

void Q3VX_ConsoleElement_Type::updateTypes(std::int32_t first) {
    if (!_source)
        return;
    hideSlots();
    // New boxes are appended below, so the list has to be empty after this step.
    Q3VX_ConsoleDeferredRelease::release(_typeCheckboxs);
    _types = Q3VX_Console::messagesTypes();
    const std::int32_t n = static_cast<std::int32_t>(_types.size());
    first = std::max(first, 0);
    // The last page stays full: with 18 types and 15 slots, a request for row 10 becomes row 3. A
    // list that fits on one page starts at row 0.
    if (n > MAX_TYPES)
        first = std::min(first, n - MAX_TYPES);
    else
        first = 0;
    _index = first;

    auto check = [this](const std::string& kind, Q3VX_GenericButton* button) { onCheck(kind, button); };
    for (std::int32_t r = 0; r < MAX_TYPES && first + r < n; ++r) {
        auto slot = _source->getChildAs<platform::Clip>(TYPE_PREFIX + std::to_string(r));
        // A type without a slot clip gets no box, but it stays in _types and getCheckBoxs still
        // reports it.
        if (!slot)
            continue;
        const auto& type = _types[first + r];
        slot->setVisible(true);
        auto box = std::make_shared<Q3VX_GenericCheckBoxWithText>(type->id(), slot, type->id(), "", check);
        box->setChecked(type->value());
        _typeCheckboxs.push_back(std::move(box));
    }
}

std::map<std::string, bool> Q3VX_ConsoleElement_Type::getCheckBoxs() const {
    std::map<std::string, bool> flags;
    // emplace keeps the first of two types with one name, the one the check handler sets.
    for (const auto& type : _types)
        flags.emplace(type->id(), type->value());
    return flags;
}

void Q3VX_ConsoleElement_Type::onCheck(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN)
        return;
    // The cast holds because this handler is given only to the check boxes built in updateTypes.
    auto* box = static_cast<Q3VX_GenericCheckBoxWithText*>(button);
    auto type =
        std::find_if(_types.begin(), _types.end(), [&](const auto& t) { return t->id() == box->id(); });
    if (type != _types.end())
        (*type)->setValue(box->checked());
    if (_actionCallback)
        _actionCallback();
}

void Q3VX_ConsoleElement_Type::updatePosition() {
    if (!_barButton || !_barButton->source())
        return;
    _barButton->source()->setY(Q3VX_ConsoleScrollBar::thumbY(_index, static_cast<std::int32_t>(_types.size()),
                                                             MAX_TYPES, SCROLL_BOUNDS));
}

void Q3VX_ConsoleElement_Type::onScroll(const std::string& kind, Q3VX_GenericButton* button) {
    const auto length = static_cast<std::int32_t>(_types.size());
    // The pane lends _index by reference, so an up or down press changes it directly, perhaps to
    // one row past either end. thumbY copes with such a value, and updateTypes then limits it. A
    // drag skips updatePosition, which leaves the thumb where the user put it.
    Q3VX_ConsoleScrollBar::onScroll(kind, button->id(),
                                    {_index, length, _types.empty(), MAX_TYPES, SCROLL_BOUNDS,
                                     _barButton ? _barButton->source().get() : nullptr,
                                     [this] {
                                         updatePosition();
                                         updateTypes(_index);
                                     },
                                     [this](std::int32_t row) { updateTypes(row); }});
}
