#include "framework/system/input/Q3VX_FocusChain.h"

#include <algorithm>

#include "framework/display/ui/Q3VX_FocusRing.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/device/Application.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/time/Scheduler.h"

namespace {

// The chain hears keys before the focused object's own listeners (Tab, which it takes from text
// fields too) and after every other listener of the root (Enter and Space, which a dialog or a
// screen may take first).
constexpr int FIRST = 100;
constexpr int LAST = -100;

bool isPressKey(std::uint32_t code) {
    return code == Q3VX_KeyCodes::KEY_ENTER || code == Q3VX_KeyCodes::KEY_SPACE;
}

// Takes one declaration of `object` off the list (another handle may hold a second one), and those
// of objects that are gone.
template <class T>
void eraseWeak(std::vector<std::weak_ptr<T>>& list, const T* object) {
    auto found = std::find_if(list.begin(), list.end(),
                              [object](const std::weak_ptr<T>& weak) { return weak.lock().get() == object; });
    if (found != list.end())
        list.erase(found);
    std::erase_if(list, [](const std::weak_ptr<T>& weak) { return weak.expired(); });
}

}  // namespace

Q3VX_FocusChain& Q3VX_FocusChain::getInstance() {
    // Never destroyed, so that its listeners on the root, its frame listener and the handles it gave
    // out never find it gone, not even during the process's own teardown.
    static const Lock lock;
    static Q3VX_FocusChain* instance = new Q3VX_FocusChain(&lock);
    return *instance;
}

Q3VX_FocusChain::Q3VX_FocusChain(const Lock*) : _ring(std::make_shared<Q3VX_FocusRing>()) {}

void Q3VX_FocusChain::init(platform::DisplayRoot* root,
                           const std::shared_ptr<platform::DisplayContainer>& ringParent) {
    reset();
    _listening.clear();
    _root = root;
    if (!root)
        return;
    using platform::EventType;
    auto keyDown = [this](platform::Event& event) { onKeyDown(event); };
    auto keyUp = [this](platform::Event& event) { onKeyUp(event); };
    auto pointerDown = [this](platform::Event& event) { onPointerDown(event); };
    _listening.push_back(root->listen(EventType::KEY_DOWN, keyDown, true, FIRST));
    _listening.push_back(root->listen(EventType::KEY_DOWN, keyDown, false, LAST));
    _listening.push_back(root->listen(EventType::KEY_UP, keyUp, false, LAST));
    _listening.push_back(root->listen(EventType::MOUSE_DOWN, pointerDown, true, FIRST));
    _listening.push_back(root->listen(EventType::MOUSE_DOWN, pointerDown, false, FIRST));
    _listening.push_back(
        root->listen(EventType::FOCUS_IN, [this](platform::Event& event) { onFocusIn(event); }));
    // A key released in another window never comes up here: the press it held is let go.
    _listening.push_back(platform::Application::instance().listen(
        EventType::DEACTIVATE, [this](platform::Event&) { cancelPress(); }));
    if (ringParent)
        ringParent->addChild(_ring);
    else
        root->addChild(_ring);
}

template <class T>
platform::Subscription Q3VX_FocusChain::declare(std::vector<std::weak_ptr<T>>& list,
                                                const std::shared_ptr<T>& object) {
    if (!object)
        return {};
    list.push_back(object);
    // The chain is never destroyed, so a handle can always reach its list.
    return platform::Subscription([&list, raw = object.get()] { eraseWeak(list, raw); });
}

platform::Subscription Q3VX_FocusChain::scope(const std::shared_ptr<platform::DisplayContainer>& container) {
    return declare(_scopes, container);
}

platform::Subscription Q3VX_FocusChain::focusedOnPress(
    const std::shared_ptr<platform::DisplayObject>& field) {
    return declare(_pressOnly, field);
}

platform::Subscription Q3VX_FocusChain::reserveKey(std::uint32_t keyCode) {
    _reserved.push_back(keyCode);
    return platform::Subscription([this, keyCode] {
        auto found = std::find(_reserved.begin(), _reserved.end(), keyCode);
        if (found != _reserved.end())
            _reserved.erase(found);
    });
}

std::shared_ptr<platform::DisplayContainer> Q3VX_FocusChain::activeScope() const {
    return _root ? Q3VX_FocusOrder::activeScope(*_root, _scopes) : nullptr;
}

std::vector<Q3VX_FocusOrder::Item> Q3VX_FocusChain::items() const {
    if (!_root)
        return {};
    return Q3VX_FocusOrder::collect(*_root, activeScope().get());
}

std::shared_ptr<platform::DisplayObject> Q3VX_FocusChain::current() const {
    return _shown && _ring->isShown() ? _current.lock() : nullptr;
}

bool Q3VX_FocusChain::move(bool backwards) {
    cancelPress();
    const auto scope = activeScope();
    const std::vector<Q3VX_FocusOrder::Item> reachable = items();
    if (reachable.empty())
        return false;
    auto indexOf = [&reachable](const std::shared_ptr<platform::DisplayObject>& object) {
        auto found =
            std::find_if(reachable.begin(), reachable.end(),
                         [&object](const Q3VX_FocusOrder::Item& item) { return item.object == object; });
        return object && found != reachable.end() ? found - reachable.begin() : -1;
    };
    // From where the ring is, else where it was in this scope, else the field being typed into.
    std::ptrdiff_t from = indexOf(_current.lock());
    if (from < 0)
        from = indexOf(remembered(scope.get()));
    if (from < 0)
        from = indexOf(_root->focus());
    const auto count = static_cast<std::ptrdiff_t>(reachable.size());
    std::ptrdiff_t to = 0;
    if (from < 0)
        to = backwards ? count - 1 : 0;
    else
        to = (from + (backwards ? count - 1 : 1)) % count;
    _shown = true;
    land(reachable[to].object, reachable[to].field);
    startFollowing();
    follow();
    return true;
}

void Q3VX_FocusChain::land(const std::shared_ptr<platform::DisplayObject>& object, bool field) {
    _current = object;
    remember(activeScope(), object);
    if (field && !isFocusedOnPress(object.get())) {
        _root->setFocus(object);
        if (auto* text = dynamic_cast<platform::TextField*>(object.get()); text && _root->focus() == object)
            text->setSelection(0, text->length());
        return;
    }
    // The keyboard goes with the ring: what was typed into before takes no more keys.
    if (auto focused = _root->focus(); focused && focused != object)
        _root->setFocus(nullptr);
}

void Q3VX_FocusChain::reset() {
    _shown = false;
    _current.reset();
    _pressed.reset();
    _pressKey = 0;
    _memory.clear();
    _following.end();
    _ring->hideRing();
}

bool Q3VX_FocusChain::mayTake(const platform::KeyEvent& key) const {
    return _root && !key.ctrlKey && !key.altKey && !key.isDefaultPrevented();
}

void Q3VX_FocusChain::onKeyDown(platform::Event& event) {
    auto* key = dynamic_cast<platform::KeyEvent*>(&event);
    if (!key || !mayTake(*key))
        return;
    const bool capturing = event.eventPhase() == platform::EventPhase::CAPTURING;
    if (key->keyCode == Q3VX_KeyCodes::KEY_TAB) {
        // Heard while capturing, before a text field moves the focus itself; at the root's own
        // turn only when the root is the target (nothing has the keyboard focus).
        if ((capturing || event.eventPhase() == platform::EventPhase::AT_TARGET) && move(key->shiftKey))
            event.preventDefault();
        return;
    }
    if (capturing || !isPressKey(key->keyCode) || !_shown || isReserved(key->keyCode))
        return;
    if (_pressed.lock()) {
        // A held key repeats; the button stays pressed until the key comes up.
        event.preventDefault();
        return;
    }
    auto object = current();
    if (!object)
        return;
    if (Q3VX_FocusOrder::isButton(*object)) {
        _pressKey = key->keyCode;
        press(object);
    } else if (_root->focus() == object) {
        // Enter or Space in the field being typed into is the field's own.
        return;
    } else {
        _root->setFocus(object);
    }
    event.preventDefault();
    event.stopImmediatePropagation();
}

void Q3VX_FocusChain::onKeyUp(platform::Event& event) {
    auto* key = dynamic_cast<platform::KeyEvent*>(&event);
    if (!key || key->keyCode != _pressKey || _pressKey == 0)
        return;
    release();
}

void Q3VX_FocusChain::onFocusIn(platform::Event& event) {
    auto* object = dynamic_cast<platform::DisplayObject*>(event.target());
    if (!_shown || !object || !_root || !Q3VX_FocusOrder::isReachable(*_root, *object, activeScope().get()))
        return;
    auto held = object->shared();
    _current = held;
    remember(activeScope(), held);
    follow();
}

void Q3VX_FocusChain::onPointerDown(platform::Event& event) {
    // The capture listener hears presses on anything below the root; the other one presses on the
    // root itself.
    if (_dispatching || event.eventPhase() == platform::EventPhase::BUBBLING)
        return;
    cancelPress();
    if (!_shown)
        return;
    _shown = false;
    _following.end();
    _ring->hideRing();
}

void Q3VX_FocusChain::press(const std::shared_ptr<platform::DisplayObject>& object) {
    _pressed = object;
    dispatchPointer(*object, platform::EventType::MOUSE_DOWN);
}

void Q3VX_FocusChain::release() {
    auto object = _pressed.lock();
    _pressed.reset();
    _pressKey = 0;
    if (!object || object->root() != _root)
        return;
    dispatchPointer(*object, platform::EventType::MOUSE_UP);
    // The release leaves the "over" look, which is wrong unless the pointer rests on the button.
    if (object->root() != _root)
        return;
    auto under = _root->hitTarget(_root->mouseX(), _root->mouseY());
    auto* container = dynamic_cast<platform::DisplayContainer*>(object.get());
    const bool hovered = under && (under == object || (container && container->contains(under.get())));
    if (!hovered)
        dispatchPointer(*object, platform::EventType::MOUSE_OUT);
}

void Q3VX_FocusChain::cancelPress() {
    auto object = _pressed.lock();
    _pressed.reset();
    _pressKey = 0;
    // Left without its release, as a press whose pointer slides off a button: nothing acts.
    if (object && object->root() == _root)
        dispatchPointer(*object, platform::EventType::MOUSE_OUT);
}

void Q3VX_FocusChain::dispatchPointer(platform::DisplayObject& object, const char* type) {
    platform::PointerEvent pointer(type, true, true);
    const platform::Rect area = Q3VX_FocusOrder::shownArea(*_root, object);
    pointer.stageX = area.x + area.width / 2;
    pointer.stageY = area.y + area.height / 2;
    const platform::Point local = object.globalToLocal({pointer.stageX, pointer.stageY});
    pointer.localX = local.x;
    pointer.localY = local.y;
    auto keep = object.shared();
    _dispatching = true;
    object.dispatchEvent(pointer);
    _dispatching = false;
}

bool Q3VX_FocusChain::isReachable(const platform::DisplayObject* object) const {
    return object && _root && Q3VX_FocusOrder::isReachable(*_root, *object, activeScope().get());
}

bool Q3VX_FocusChain::isFocusedOnPress(const platform::DisplayObject* object) const {
    return std::any_of(_pressOnly.begin(), _pressOnly.end(),
                       [object](const auto& weak) { return weak.lock().get() == object; });
}

bool Q3VX_FocusChain::isReserved(std::uint32_t keyCode) const {
    return std::find(_reserved.begin(), _reserved.end(), keyCode) != _reserved.end();
}

std::shared_ptr<platform::DisplayObject> Q3VX_FocusChain::remembered(
    const platform::DisplayContainer* scope) const {
    for (const Memory& memory : _memory)
        if (scope ? memory.scope.lock().get() == scope : memory.wholeRoot)
            return memory.object.lock();
    return nullptr;
}

void Q3VX_FocusChain::remember(const std::shared_ptr<platform::DisplayContainer>& scope,
                               const std::shared_ptr<platform::DisplayObject>& object) {
    std::erase_if(_memory, [&scope](const Memory& memory) {
        return scope ? memory.scope.lock() == scope : memory.wholeRoot;
    });
    std::erase_if(_memory, [](const Memory& memory) { return !memory.wholeRoot && memory.scope.expired(); });
    _memory.push_back({scope, scope == nullptr, object});
}

void Q3VX_FocusChain::startFollowing() {
    if (_following.active())
        return;
    platform::Scheduler& scheduler = platform::Scheduler::instance();
    const platform::Scheduler::Id id = scheduler.addFrameListener([this](std::int64_t) { follow(); });
    _following = platform::Subscription([id] { platform::Scheduler::instance().removeFrameListener(id); });
}

void Q3VX_FocusChain::follow() {
    if (!_shown || !_root) {
        _ring->hideRing();
        return;
    }
    const auto scope = activeScope();
    auto object = _current.lock();
    if (!isReachable(object.get())) {
        // Back where the ring was in this scope (the screen's button once a dialog over it closed).
        object = remembered(scope.get());
        if (!isReachable(object.get())) {
            _ring->hideRing();
            return;
        }
        _current = object;
    }
    _ring->surround(Q3VX_FocusOrder::shownArea(*_root, *object));
}
