/*
 * Finds display objects by a slash-separated path in which each name may match at any depth below
 * the previous one. find() and findAll() both go through searchPath(), which splits the path and
 * picks the starting object, then search() handles one name per recursion level with candidates
 * from collect(). They differ only in the firstOnly flag, which ends the search at the first
 * result.
 */
#include "app/scenario/PathFinder.h"

#include <algorithm>
#include <map>

#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/display/DisplayContainer.h"

namespace {

// Null both for a name that is no layer and for a layer the stage does not have; searchPath() then
// treats the name as an ordinary object name.
std::shared_ptr<Q3VX_Layer> layerNamed(const std::string& name) {
    static const std::map<std::string, std::uint32_t> LAYERS = {
        {"BACKGROUND", Q3VX_StageLayerTypes::BACKGROUND}, {"MIDDLE", Q3VX_StageLayerTypes::MIDDLE},
        {"FOREGROUND", Q3VX_StageLayerTypes::FOREGROUND}, {"INTERFACE", Q3VX_StageLayerTypes::INTERFACE},
        {"LOADER", Q3VX_StageLayerTypes::LOADER},         {"SYSTEM", Q3VX_StageLayerTypes::SYSTEM},
    };
    auto found = LAYERS.find(name);
    if (found == LAYERS.end())
        return nullptr;
    return Q3VX_Stage::getInstance().layer(static_cast<std::int32_t>(found->second));
}

}  // namespace

// Keeps empty names: "a//b" gives "a", "", "b", and an empty path gives one empty name. The result
// therefore always has a front element, and searchPath() can reject malformed paths.
std::vector<std::string> PathFinder::split(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return names;
}

// The symbol name counts only for an object without an instance name; a named object is not found
// by its symbol.
bool PathFinder::matches(const platform::DisplayObject& object, const std::string& name) {
    if (!object.name().empty())
        return object.name() == name;
    return !object.symbolName().empty() && object.symbolName() == name;
}

// The starting object itself is not tested, and the descent continues below a match. With children
// A (holding A1) and B all matching, the order is B, A1, A.
void PathFinder::collect(const platform::DisplayObject& object, const std::string& name,
                         std::vector<std::shared_ptr<platform::DisplayObject>>& out) {
    const auto* container = dynamic_cast<const platform::DisplayContainer*>(&object);
    if (!container)
        return;
    // Drawing order is the parent, then each child's subtree in index order; from the top it is
    // the reverse: the last child's subtree (its descendants before it), down to the first.
    const auto& children = container->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        collect(**child, name, out);
        if (matches(**child, name))
            out.push_back(*child);
    }
}

// Needs index below names.size(). A candidate with nothing suitable beneath it adds no result, and
// the loop moves on to the next one, so a dead end on top does not hide a match further down.
void PathFinder::search(const platform::DisplayObject& from, const std::vector<std::string>& names,
                        std::size_t index, bool visibleOnly, bool firstOnly,
                        std::vector<std::shared_ptr<platform::DisplayObject>>& out) const {
    std::vector<std::shared_ptr<platform::DisplayObject>> candidates;
    collect(from, names[index], candidates);
    const bool last = index + 1 == names.size();
    for (const auto& candidate : candidates) {
        if (firstOnly && !out.empty())
            return;
        if (!last) {
            search(*candidate, names, index + 1, visibleOnly, firstOnly, out);
            continue;
        }
        // An object reached through two matching ancestors ("a/b" with "a" inside another "a") is
        // one object, counted once.
        if ((!visibleOnly || candidate->isVisibleInTree()) &&
            std::find(out.begin(), out.end(), candidate) == out.end())
            out.push_back(candidate);
    }
}

void PathFinder::searchPath(const std::string& path, bool visibleOnly, bool firstOnly,
                            std::vector<std::shared_ptr<platform::DisplayObject>>& out) const {
    std::vector<std::string> names = split(path);
    for (const std::string& name : names)
        if (name.empty())
            return;
    // A layer name in first place wins over any object of that name under _top. For "MIDDLE/x" the
    // search starts in that layer at index 1, because name 0 is already used up.
    if (auto layer = layerNamed(names.front())) {
        if (names.size() == 1) {
            if (!visibleOnly || layer->isVisibleInTree())
                out.push_back(layer);
            return;
        }
        search(*layer, names, 1, visibleOnly, firstOnly, out);
        return;
    }
    if (_top)
        search(*_top, names, 0, visibleOnly, firstOnly, out);
}

std::shared_ptr<platform::DisplayObject> PathFinder::find(const std::string& path, bool visibleOnly) const {
    std::vector<std::shared_ptr<platform::DisplayObject>> found;
    searchPath(path, visibleOnly, true, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<platform::DisplayObject>> PathFinder::findAll(const std::string& path,
                                                                          bool visibleOnly) const {
    std::vector<std::shared_ptr<platform::DisplayObject>> found;
    searchPath(path, visibleOnly, false, found);
    return found;
}
