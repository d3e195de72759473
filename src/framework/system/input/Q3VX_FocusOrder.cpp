/*
 * Works out which buttons and input fields of the display tree can be reached by keyboard, and in
 * what order. A caller first turns its declared scopes into one top container with activeScope,
 * then passes that to collect, which walks the tree down and sorts what it finds, or to
 * isReachable, which tests a single object by climbing its parents. Both lean on isCandidate and
 * shownArea, so a change to either of those affects the list and the single test alike. Nothing is
 * kept between calls: the answers come from the display tree as it stands.
 */
#include "framework/system/input/Q3VX_FocusOrder.h"

#include <algorithm>
#include <unordered_set>

#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"

namespace {

bool isInputField(const platform::DisplayObject& object) {
    const auto* field = dynamic_cast<const platform::TextField*>(&object);
    return field && field->type() == platform::TextFieldType::INPUT;
}

// Drawing order from the bottom: a container before its children, children in order. The walk
// goes into visible objects only.
template <class Visit>
void visibleInDrawingOrder(const platform::DisplayContainer& container, Visit& visit) {
    for (const auto& child : container.children()) {
        if (!child || !child->visible())
            continue;
        visit(child);
        if (const auto* inner = dynamic_cast<const platform::DisplayContainer*>(child.get()))
            visibleInDrawingOrder(*inner, visit);
    }
}

}  // namespace

std::shared_ptr<platform::DisplayContainer> Q3VX_FocusOrder::activeScope(
    const platform::DisplayRoot& root, const std::vector<std::weak_ptr<platform::DisplayContainer>>& scopes) {
    // A set, so a container declared twice counts once and does not by itself cause the walk
    // below.
    std::unordered_set<const platform::DisplayObject*> wanted;
    std::shared_ptr<platform::DisplayContainer> top;
    for (const auto& weak : scopes)
        if (auto scope = weak.lock(); scope && scope->root() == &root && scope->isVisibleInTree()) {
            wanted.insert(scope.get());
            top = scope;
        }
    // Only between several visible scopes does the drawing order decide (the ring follows its
    // object every frame, so the usual case costs no walk of the tree): the last one met in drawing
    // order is drawn over the others.
    if (wanted.size() < 2)
        return top;
    auto visit = [&](const std::shared_ptr<platform::DisplayObject>& object) {
        // Later matches overwrite earlier ones. As a container is visited before its children, a
        // scope nested in another wins over the outer one.
        if (wanted.count(object.get()))
            top = std::static_pointer_cast<platform::DisplayContainer>(object);
    };
    visibleInDrawingOrder(root, visit);
    return top;
}

bool Q3VX_FocusOrder::isButton(const platform::DisplayObject& object) {
    const auto* container = dynamic_cast<const platform::DisplayContainer*>(&object);
    return container && container->buttonMode();
}

bool Q3VX_FocusOrder::isCandidate(const platform::DisplayObject& object) {
    return object.visible() && object.alpha() > 0 && object.mouseEnabled() &&
           (isButton(object) || isInputField(object));
}

bool Q3VX_FocusOrder::isReachable(const platform::DisplayRoot& root, const platform::DisplayObject& object,
                                  const platform::DisplayContainer* top) {
    // The root check also covers a detached object, whose parent chain would end without ever
    // meeting the root.
    if (!isCandidate(object) || object.root() != &root)
        return false;
    // Every container between the object and the root passes pointer input on and shows, and
    // none is a button itself; the scope, when given, is one of them.
    bool inScope = top == nullptr;
    for (const platform::DisplayContainer* above = object.parent(); above && above != &root;
         above = above->parent()) {
        if (!above->visible() || above->alpha() <= 0 || !above->mouseChildren() || isButton(*above))
            return false;
        // Only containers above the object are compared, so a scope container does not count as
        // lying inside itself.
        inScope = inScope || above == top;
    }
    return inScope && !shownArea(root, object).isEmpty();
}

std::vector<Q3VX_FocusOrder::Item> Q3VX_FocusOrder::collect(const platform::DisplayRoot& root,
                                                            const platform::DisplayContainer* top) {
    std::vector<Item> items;
    const platform::DisplayContainer& start = top ? *top : root;
    // The walk tests only what lies below its start, so the scope's own visibility and pointer
    // setting have to be checked here.
    if (top && (!top->isVisibleInTree() || !top->mouseChildren()))
        return items;
    walk(root, start, items);
    sortByRows(items);
    return items;
}

void Q3VX_FocusOrder::walk(const platform::DisplayRoot& root, const platform::DisplayContainer& container,
                           std::vector<Item>& out) {
    for (const auto& child : container.children()) {
        // Skipping here drops the whole subtree, which is how a hidden or fully transparent parent
        // hides its descendants from the list.
        if (!child || !child->visible() || child->alpha() <= 0)
            continue;
        const bool button = isButton(*child);
        if (isCandidate(*child)) {
            platform::Rect area = shownArea(root, *child);
            if (!area.isEmpty())
                out.push_back({child, area, !button});
        }
        // What a button holds is part of the button.
        if (button)
            continue;
        const auto* inner = dynamic_cast<const platform::DisplayContainer*>(child.get());
        // An object that is no candidate itself, such as a plain container, is still searched for
        // candidates inside.
        if (inner && inner->mouseChildren())
            walk(root, *inner, out);
    }
}

platform::Rect Q3VX_FocusOrder::shownArea(const platform::DisplayRoot& root,
                                          const platform::DisplayObject& object) {
    platform::Rect area = object.getBounds(&root);
    area = area.intersected({0, 0, double(root.stageWidth()), double(root.stageHeight())});
    // Each masked parent can only shrink the area, so the climb stops as soon as nothing is left.
    for (const platform::DisplayObject* above = object.parent(); above && !area.isEmpty();
         above = above->parent()) {
        const auto& mask = above->mask();
        if (!mask)
            continue;
        // The mask's bounds start in its own coordinates, go through maskToLocal into those of the
        // masked container, then through its concatenated matrix into the root's, where they can
        // be intersected with the area.
        platform::Rect masked =
            above->maskToLocal().concat(above->concatenatedMatrix()).apply(mask->getBounds(mask.get()));
        area = area.intersected(masked);
    }
    return area;
}

void Q3VX_FocusOrder::sortByRows(std::vector<Item>& items) {
    // Sorting by top first makes each row a contiguous run, which the search for the row's end
    // relies on.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.area.top() < b.area.top(); });
    for (auto row = items.begin(); row != items.end();) {
        // The limit is measured from the row's first object, not from the previous one, so rows
        // cannot chain: tops of 100, 110 and 123 share a row with limit 124, and a top of 124
        // starts the next.
        const double limit = row->area.top() + ROW_TOLERANCE;
        auto end =
            std::find_if(row, items.end(), [limit](const Item& item) { return item.area.top() >= limit; });
        // Being stable, this leaves objects with equal left edges in order of their tops.
        std::stable_sort(row, end,
                         [](const Item& a, const Item& b) { return a.area.left() < b.area.left(); });
        row = end;
    }
}
