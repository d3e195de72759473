#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Entries of one kind (listeners, subscribers, frame callbacks) by id, in order of priority
// (higher first) and then of addition. Ids are unique in the process and never 0.
//
// Changing the list while it is walked: forEach() and dispatch() walk a snapshot taken when the
// walk starts. An entry added during the walk is not visited in it; an entry removed during the
// walk (by remove(), clear() or the destruction of the list) is not visited after its removal.
// The entry being visited stays alive until its visit returns, so a listener may remove itself or
// destroy the list's owner.
//
// Single-threaded: every call runs on the main thread.
template <typename T>
class ListenerList {
public:
    using Id = std::uint64_t;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() { clear(); }

    // An empty callable is refused with 0.
    Id add(T value, int priority = 0) {
        if constexpr (std::is_constructible_v<bool, const T&>) {
            if (!static_cast<bool>(value))
                return 0;
        }
        auto slot = std::make_shared<Slot>(Slot{nextId(), priority, std::move(value)});
        auto at = std::find_if(_slots.begin(), _slots.end(),
                               [priority](const auto& s) { return s->priority < priority; });
        const Id id = slot->id;
        _slots.insert(at, std::move(slot));
        return id;
    }

    bool remove(Id id) {
        return removeFirst([id](const T&, Id each) { return each == id; });
    }
    // Removes the first entry for which pred(value, id) holds.
    template <class Pred>
    bool removeFirst(Pred pred) {
        auto found = std::find_if(_slots.begin(), _slots.end(),
                                  [&pred](const auto& s) { return pred(std::as_const(s->value), s->id); });
        if (found == _slots.end())
            return false;
        (*found)->removed = true;
        _slots.erase(found);
        return true;
    }
    // Removes every entry for which pred(value, id) holds; returns how many went.
    template <class Pred>
    std::size_t removeIf(Pred pred) {
        return std::erase_if(_slots, [&pred](const auto& s) {
            if (!pred(std::as_const(s->value), s->id))
                return false;
            s->removed = true;
            return true;
        });
    }
    void clear() {
        for (const auto& slot : _slots)
            slot->removed = true;
        _slots.clear();
    }

    bool empty() const { return _slots.empty(); }
    std::size_t size() const { return _slots.size(); }
    template <class Pred>
    bool any(Pred pred) const {
        return std::any_of(_slots.begin(), _slots.end(), [&pred](const auto& s) { return pred(s->value); });
    }

    // Visits the entries by the rule above. A visitor that returns bool ends the walk with false.
    template <class Visit>
    void forEach(Visit visit) {
        if (_slots.empty())
            return;
        const std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (const auto& slot : snapshot) {
            if (slot->removed)
                continue;
            if constexpr (std::is_same_v<std::invoke_result_t<Visit&, T&>, bool>) {
                if (!visit(slot->value))
                    return;
            } else {
                visit(slot->value);
            }
        }
    }

    // For a list of callables: calls each with `args`.
    template <class... Args>
    void dispatch(const Args&... args) {
        forEach([&](T& listener) { listener(args...); });
    }

private:
    struct Slot {
        Id id;
        int priority;
        T value;
        bool removed = false;
    };

    static Id nextId() {
        static std::atomic<Id> next{1};
        return next++;
    }

    std::vector<std::shared_ptr<Slot>> _slots;
};

}  // namespace platform
