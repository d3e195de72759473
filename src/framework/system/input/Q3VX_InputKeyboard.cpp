/*
 * Passes the display root's key presses and releases on to subscribed receivers and keeps a sorted
 * list of the keys now held, which isKeyDown and isComboDown query. Nothing arrives until init has
 * been given a root. In both directions the receivers are called before the list changes.
 */
#include "framework/system/input/Q3VX_InputKeyboard.h"

#include <algorithm>

#include "framework/system/input/IKeyPressed.h"
#include "platform/display/DisplayRoot.h"

Q3VX_InputKeyboard& Q3VX_InputKeyboard::getInstance() {
    static const Lock lock;
    static Q3VX_InputKeyboard instance(&lock);
    return instance;
}

Q3VX_InputKeyboard::Q3VX_InputKeyboard(const Lock*) {}

void Q3VX_InputKeyboard::init(platform::DisplayRoot* stage) {
    // The first root given stays: later calls do nothing, so the listeners are not added twice.
    if (_stage || !stage)
        return;
    _stage = stage;
    _stage->addEventListener(platform::EventType::KEY_DOWN, [this](platform::Event& e) {
        onKeyDown(static_cast<platform::KeyEvent&>(e).keyCode);
    });
    _stage->addEventListener(platform::EventType::KEY_UP, [this](platform::Event& e) {
        onKeyUp(static_cast<platform::KeyEvent&>(e).keyCode);
    });
}

void Q3VX_InputKeyboard::suscribe(IKeyPressed* receiver) {
    // A receiver already on the list is not added again, so one unsuscribe is enough to remove it.
    if (receiver && !_suscribers.any([receiver](IKeyPressed* each) { return each == receiver; }))
        _suscribers.add(receiver);
}

void Q3VX_InputKeyboard::unsuscribe(IKeyPressed* receiver) {
    if (receiver)
        _suscribers.removeFirst([receiver](IKeyPressed* each, auto) { return each == receiver; });
}

template <class F>
void Q3VX_InputKeyboard::deliver(F call) {
    _suscribers.forEach([&call](IKeyPressed* receiver) { call(*receiver); });
}

void Q3VX_InputKeyboard::onKeyDown(std::uint32_t keyCode) {
    // During this call isKeyDown is still false for a fresh press and true for a repeat of a held
    // key.
    deliver([&](IKeyPressed& r) { r.onKeyDown(static_cast<std::int32_t>(keyCode)); });
    auto place = std::lower_bound(_keys.begin(), _keys.end(), keyCode);
    // Inserting at the lower bound keeps the order that binary_search needs: 20 added to 10, 30
    // gives 10, 20, 30. A repeat adds nothing.
    if (place == _keys.end() || *place != keyCode)
        _keys.insert(place, keyCode);
}

void Q3VX_InputKeyboard::onKeyUp(std::uint32_t keyCode) {
    // Receivers still see the key as held while they handle its release.
    deliver([&](IKeyPressed& r) { r.onKeyUp(static_cast<std::int32_t>(keyCode)); });
    auto place = std::lower_bound(_keys.begin(), _keys.end(), keyCode);
    if (place != _keys.end() && *place == keyCode)
        _keys.erase(place);
}

bool Q3VX_InputKeyboard::isKeyDown(std::uint32_t keyCode) const {
    return std::binary_search(_keys.begin(), _keys.end(), keyCode);
}

bool Q3VX_InputKeyboard::isComboDown(const std::vector<std::uint32_t>& keyCodes) const {
    // Other held keys do not matter, and an empty list gives true.
    return std::all_of(keyCodes.begin(), keyCodes.end(),
                       [this](std::uint32_t code) { return isKeyDown(code); });
}
