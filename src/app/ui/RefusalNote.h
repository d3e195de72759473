#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/TextField.h"

// A text of the artwork (a hint, a screen's explanation) that gives way to the reason a value was
// not saved: refuse() writes the reason in REFUSED_COLOR, restore() puts back the text and colour
// the field had when the note was made. A missing field makes every call do nothing.
class RefusalNote {
public:
    static constexpr std::uint32_t REFUSED_COLOR = 0xFF8A80;

    RefusalNote() = default;
    explicit RefusalNote(std::shared_ptr<platform::TextField> field);

    void refuse(const std::string& reason);
    void restore();
    bool refused() const { return _refused; }
    const std::shared_ptr<platform::TextField>& field() const { return _field; }

private:
    std::shared_ptr<platform::TextField> _field;
    std::string _text;
    std::uint32_t _color = 0;
    bool _refused = false;
};
