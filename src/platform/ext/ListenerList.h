#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Listeners by id, walked on a snapshot of ids: one added during a dispatch is not called for that
// event; one removed during a dispatch is not called after its removal.
template <typename Event>
class ListenerList {
public:
    using Listener = std::function<void(const Event&)>;
    using Id = std::uint64_t;

    Id add(Listener listener) {
        if (!listener) {
            return 0;
        }
        const Id id = _nextId++;
        _listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
        return id;
    }
    bool remove(Id id) { return _listeners.erase(id) > 0; }
    bool empty() const { return _listeners.empty(); }

    void dispatch(const Event& event) {
        std::vector<Id> ids;
        ids.reserve(_listeners.size());
        for (const auto& entry : _listeners) {
            ids.push_back(entry.first);
        }
        for (Id id : ids) {
            auto found = _listeners.find(id);
            if (found == _listeners.end()) {
                continue;
            }
            auto keep = found->second;  // the listener may remove itself while it runs
            (*keep)(event);
        }
    }

private:
    std::map<Id, std::shared_ptr<Listener>> _listeners;
    Id _nextId = 1;
};

}  // namespace platform
