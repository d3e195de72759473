#include "app/utils/FittedText.h"

#include <algorithm>

#include "platform/display/TextFormat.h"

namespace {
// Font sizes are rounded by the text layout: a few tries bring a slightly too wide line inside.
constexpr int FIT_TRIES = 4;
constexpr double MARGIN = 0.98;
}  // namespace

FittedText::FittedText(std::shared_ptr<platform::TextField> field) : _field(std::move(field)) {
    if (_field)
        _y = _field->y();
}

double FittedText::availableWidth() const {
    const double scale = _field->scaleX();
    const double box = scale != 0 ? _field->width() / scale : 0;
    return box - 2 * platform::TextField::GUTTER;
}

void FittedText::setText(const std::string& text) {
    if (!_field)
        return;
    // Set in the field's default format, so every text starts from the artwork's size.
    _field->setText(text);
    _field->setY(_y);
    const double available = availableWidth();
    if (available <= 0 || _field->textWidth() <= available)
        return;
    const double fullHeight = _field->textHeight();
    double size =
        _field->defaultTextFormat().size.value_or(platform::TextFormat::defaults().size.value_or(12));
    for (int i = 0; i < FIT_TRIES && _field->textWidth() > available; ++i) {
        size = std::max(platform::TextFormat::MIN_SIZE, size * available / _field->textWidth() * MARGIN);
        platform::TextFormat smaller;
        smaller.size = size;
        _field->setTextFormat(smaller);
    }
    _field->setY(_y + (fullHeight - _field->textHeight()) / 2 * _field->scaleY());
}
