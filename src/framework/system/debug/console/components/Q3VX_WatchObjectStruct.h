#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/system/debug/console/components/IWatchable.h"

// One registration of the watch pane: the object, the name it was registered under and the names
// of the properties to show. The object is held weakly: a watch never keeps it alive, and a window
// stops rewriting its values once the object is gone.
class Q3VX_WatchObjectStruct {
public:
    Q3VX_WatchObjectStruct(const std::shared_ptr<IWatchable>& toWatch, std::string id,
                           std::vector<std::string> vars)
        : _toWatch(toWatch), _id(std::move(id)), _vars(std::move(vars)) {}

    // The object, or nullptr once it has died.
    std::shared_ptr<IWatchable> toWatch() const { return _toWatch.lock(); }
    // Whether this registration is for that very object. Compared by ownership, not by address:
    // a new object may be born where a dead watched one was, and it is not the same object.
    bool watches(const std::shared_ptr<IWatchable>& object) const {
        return !_toWatch.owner_before(object) && !object.owner_before(_toWatch);
    }
    const std::string& id() const { return _id; }
    const std::vector<std::string>& vars() const { return _vars; }

private:
    std::weak_ptr<IWatchable> _toWatch;
    std::string _id;
    std::vector<std::string> _vars;
};
