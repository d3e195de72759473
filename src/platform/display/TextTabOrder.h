#pragma once

#include <memory>

namespace platform {

class DisplayRoot;
class TextField;

// The order in which Tab moves the focus between the input fields of the tree: the visible input
// fields that take Tab, in drawing order; once any of them has a tab index, only those with one,
// by that index (ties in drawing order).
class TextTabOrder {
public:
    // The field after `from` (before it when `backwards`), wrapping around; the first (or last)
    // field when `from` takes no part; nullptr when no field does.
    static std::shared_ptr<TextField> next(const DisplayRoot& root, const TextField* from, bool backwards);
};

}  // namespace platform
