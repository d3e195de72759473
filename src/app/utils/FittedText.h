#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.h"

// A one-line text field that shows every text whole: a text wider than the field (a count or a
// scale value with more digits than the artwork made room for) is drawn in a smaller size, just
// small enough to fit, instead of being cut off at the field's edge. The smaller line keeps the
// vertical centre of a line at the artwork's size, so it stays level with what stands beside it.
// A text that fits is drawn at the artwork's size and place again.
//
// The artwork's size and place are those the field has when the FittedText is made. A missing
// field makes every call do nothing.
class FittedText {
public:
    FittedText() = default;
    explicit FittedText(std::shared_ptr<platform::TextField> field);

    void setText(const std::string& text);

    const std::shared_ptr<platform::TextField>& field() const { return _field; }

private:
    double availableWidth() const;

    std::shared_ptr<platform::TextField> _field;
    double _y = 0;
};
