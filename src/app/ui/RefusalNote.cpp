/*
 * Remembers the field's text and colour at construction, so a refusal can be undone however often
 * it is rewritten.
 */
#include "app/ui/RefusalNote.h"

RefusalNote::RefusalNote(std::shared_ptr<platform::TextField> field) : _field(std::move(field)) {
    if (_field) {
        _text = _field->text();
        _color = _field->textColor();
    }
}

void RefusalNote::refuse(const std::string& reason) {
    // Set before the field check, so refused() answers even without a field.
    _refused = true;
    if (!_field)
        return;
    _field->setText(reason);
    _field->setTextColor(REFUSED_COLOR);
}

void RefusalNote::restore() {
    _refused = false;
    if (!_field)
        return;
    _field->setText(_text);
    _field->setTextColor(_color);
}
