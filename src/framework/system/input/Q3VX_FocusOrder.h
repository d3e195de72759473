#pragma once

#include <memory>
#include <vector>

#include "platform/display/Rect.h"

namespace platform {
class DisplayContainer;
class DisplayObject;
class DisplayRoot;
}  // namespace platform

// What the keyboard can reach on the display, in reading order.
//
// A reachable object is a button (a container in button mode, as every Q3VX_GenericButton's clip
// is) or an input text field, that takes pointer input, is visible through all its parents, is not
// fully transparent, and shows some of itself on the stage (its area clipped by the masks above
// it). A subtree whose container passes no pointer input to its children is left out whole, so a
// disabled button, and whatever lies on a layer without pointer input, is never reached.
//
// Scopes: containers that, while visible, hold the only reachable objects (a modal dialog, an open
// panel). With several scopes visible, the one drawn on top wins.
//
// Reading order: by rows from the top, a row being the objects whose tops lie within ROW_TOLERANCE
// of the row's first object, each row from left to right.
class Q3VX_FocusOrder {
public:
    static constexpr double ROW_TOLERANCE = 24;

    struct Item {
        std::shared_ptr<platform::DisplayObject> object;
        platform::Rect area;  // display-root coordinates, clipped to what shows
        bool field = false;   // an input text field (else a button)
    };

    // The topmost visible scope of `scopes` on `root`, or nullptr when none shows.
    static std::shared_ptr<platform::DisplayContainer> activeScope(
        const platform::DisplayRoot& root,
        const std::vector<std::weak_ptr<platform::DisplayContainer>>& scopes);
    // The reachable objects under `top` (the whole root when nullptr), in reading order.
    static std::vector<Item> collect(const platform::DisplayRoot& root,
                                     const platform::DisplayContainer* top);
    // Whether `object` is one that collect() would give for `top`.
    static bool isReachable(const platform::DisplayRoot& root, const platform::DisplayObject& object,
                            const platform::DisplayContainer* top);
    // Whether `object` is a button or an input field that shows and takes pointer input (its parents
    // not considered).
    static bool isCandidate(const platform::DisplayObject& object);
    static bool isButton(const platform::DisplayObject& object);
    // The part of `object` that shows on the root: its bounds clipped by the masks of its parents
    // and by the stage. Empty when it shows nothing.
    static platform::Rect shownArea(const platform::DisplayRoot& root, const platform::DisplayObject& object);

private:
    static void walk(const platform::DisplayRoot& root, const platform::DisplayContainer& container,
                     std::vector<Item>& out);
    static void sortByRows(std::vector<Item>& items);
};
