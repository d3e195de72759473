/*
 * Collects the eligible fields afresh from the tree on each call, orders them and steps one place
 * from the current field, so no order is stored that could go stale.
 */
#include "platform/display/TextTabOrder.h"

#include <algorithm>
#include <vector>

#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"

namespace platform {

namespace {

// Depth first, a field before its own children. A hidden child is skipped with its whole subtree.
void collectTabbable(const DisplayObject& object, std::vector<std::shared_ptr<TextField>>& out) {
    const auto* container = dynamic_cast<const DisplayContainer*>(&object);
    if (!container)
        return;
    for (const auto& child : container->children()) {
        if (!child || !child->visible())
            continue;
        auto field = std::dynamic_pointer_cast<TextField>(child);
        if (field && field->type() == TextFieldType::INPUT && field->tabEnabled())
            out.push_back(field);
        collectTabbable(*child, out);
    }
}

}  // namespace

std::shared_ptr<TextField> TextTabOrder::next(const DisplayRoot& root, const TextField* from,
                                              bool backwards) {
    std::vector<std::shared_ptr<TextField>> fields;
    collectTabbable(root, fields);
    bool ordered =
        std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f->tabIndex() >= 0; });
    // Index 0 counts as set. Indices 2, -1, 1, 2 become 1, 2, 2, the stable sort keeping equal
    // ones in drawing order.
    if (ordered) {
        std::erase_if(fields, [](const auto& f) { return f->tabIndex() < 0; });
        std::stable_sort(fields.begin(), fields.end(),
                         [](const auto& a, const auto& b) { return a->tabIndex() < b->tabIndex(); });
    }
    if (fields.empty())
        return nullptr;
    auto self = std::find_if(fields.begin(), fields.end(), [from](const auto& f) { return f.get() == from; });
    if (self == fields.end())
        return backwards ? fields.back() : fields.front();
    // Adding size - 1 steps back without going below zero: of three fields, back from 0 gives 2,
    // forward from 2 gives 0.
    size_t index = static_cast<size_t>(self - fields.begin());
    return fields[(index + (backwards ? fields.size() - 1 : 1)) % fields.size()];
}

}  // namespace platform
