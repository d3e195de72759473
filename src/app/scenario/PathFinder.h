#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
}

// Finds display objects by path: names separated by "/", each a descendant (not only a direct
// child) of the one before. The first name may be a stage layer ("BACKGROUND", "MIDDLE",
// "FOREGROUND", "INTERFACE", "LOADER", "SYSTEM"), which starts the search on that layer. A name
// matches an object's instance name, or its artwork symbol name when it has no instance name.
//
// Candidates are tried in drawing order from the top (the object drawn last first), so the first
// full match is the one a user would see in front; when an earlier name matches several objects,
// the later names are looked for under each in turn.
class PathFinder {
public:
    // `top` is where the search starts when the path names no layer (the display root).
    explicit PathFinder(const platform::DisplayObject* top) : _top(top) {}

    // The first object the path names; with `visibleOnly`, the first one visible in the tree.
    // nullptr when none matches or the path is malformed (empty, or with an empty name).
    std::shared_ptr<platform::DisplayObject> find(const std::string& path, bool visibleOnly = false) const;
    // Every object the path names, topmost first, each once; with `visibleOnly`, the visible ones.
    std::vector<std::shared_ptr<platform::DisplayObject>> findAll(const std::string& path,
                                                                  bool visibleOnly = false) const;

    static std::vector<std::string> split(const std::string& path);
    static bool matches(const platform::DisplayObject& object, const std::string& name);
    // The descendants of `object` that match `name`, topmost first.
    static void collect(const platform::DisplayObject& object, const std::string& name,
                        std::vector<std::shared_ptr<platform::DisplayObject>>& out);

private:
    // Collects the full matches of names[index...] under `from`, topmost first; stops after the first
    // one when `firstOnly`.
    void search(const platform::DisplayObject& from, const std::vector<std::string>& names, std::size_t index,
                bool visibleOnly, bool firstOnly,
                std::vector<std::shared_ptr<platform::DisplayObject>>& out) const;
    void searchPath(const std::string& path, bool visibleOnly, bool firstOnly,
                    std::vector<std::shared_ptr<platform::DisplayObject>>& out) const;

    const platform::DisplayObject* _top;
};
