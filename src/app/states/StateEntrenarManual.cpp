/*
 * Stores a series typed in by hand. create() ties the four text fields to input dialogs, and
 * nothing is kept while the user types: the release of "guardar" makes save() read the fields
 * through valueOf() and fieldValue(). A count other than zero is stored with its time, and the
 * screen then moves to the menu whether or not anything was stored.
 */
#include "app/states/StateEntrenarManual.h"

#include <algorithm>
#include <limits>

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/SaveNotice.h"
#include "app/ui/SubMenu.h"
#include "app/ui/Toast.h"
#include "app/utils/DateUtils.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_EntrenarManual";
// Held in 64 bits so that sums can pass the 32-bit limit before they are compared with it.
constexpr std::int64_t INT32_LIMIT = std::numeric_limits<std::int32_t>::max();
}  // namespace

StateEntrenarManual::StateEntrenarManual(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateEntrenarManual::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateEntrenarManual::create");
    _tfRepeticiones = artwork->getChildAs<platform::TextField>("tfRepeticiones");
    _tfHoras = artwork->getChildAs<platform::TextField>("tfHoras");
    _tfMinutos = artwork->getChildAs<platform::TextField>("tfMinutos");
    _tfSegundos = artwork->getChildAs<platform::TextField>("tfSegundos");
    _parts.addButton(artwork, "btnGuardar", "guardar",
                     [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
    _parts.openDialogOnFocus(_tfRepeticiones, REPETICIONES_TITLE, DIALOG_RESTRICT, REPETICIONES_MAX_CHARS,
                             repeticionesCheck());
    // The time fields get no check, only a limit on characters; an empty one is read as 0.
    _parts.openDialogOnFocus(_tfHoras, HORAS_TITLE, DIALOG_RESTRICT, TIME_MAX_CHARS);
    _parts.openDialogOnFocus(_tfMinutos, MINUTOS_TITLE, DIALOG_RESTRICT, TIME_MAX_CHARS);
    _parts.openDialogOnFocus(_tfSegundos, SEGUNDOS_TITLE, DIALOG_RESTRICT, TIME_MAX_CHARS);
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

InputTextDialog::Check StateEntrenarManual::repeticionesCheck() {
    return FieldCheck::wholeNumber(1, REPETICIONES_MAX);
}

// Spaces around the number are ignored, but any other non-digit makes the whole text 0: " 12 "
// gives 12, while "1 2" and "-5" give 0.
std::int32_t StateEntrenarManual::fieldValue(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0;
    const auto last = text.find_last_not_of(' ');
    std::int64_t value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        // Capping at each digit keeps the next multiplication far inside 64 bits however long the
        // text is: "99999999999" ends as 2147483647.
        value = std::min(INT32_LIMIT, value * 10 + (c - '0'));
    }
    return std::int32_t(value);
}

std::int32_t StateEntrenarManual::valueOf(const std::shared_ptr<platform::TextField>& field) const {
    return field ? fieldValue(field->text()) : 0;
}

void StateEntrenarManual::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar" && !_saved)
        save();
}

// A count that is zero, empty or unreadable drops the typed time too, yet still leaves for the
// menu. _saved is set first, so a second release cannot store the series twice.
void StateEntrenarManual::save() {
    _saved = true;
    const std::int32_t repeticiones = valueOf(_tfRepeticiones);
    if (repeticiones != 0) {
        // Widened before multiplying, since large hours would overflow 32 bits. 1 hour, 2 minutes
        // and 3 seconds give (1 * 60 + 2) * 60 + 3 = 3723. Minutes above 59 simply carry over: 90
        // give 5400 seconds.
        const std::int64_t seconds =
            (std::int64_t(valueOf(_tfHoras)) * 60 + valueOf(_tfMinutos)) * 60 + valueOf(_tfSegundos);
        LocalStorage::getInstance().setSerie(repeticiones, std::int32_t(std::min(seconds, INT32_LIMIT)),
                                             DateUtils::getFormattedDate());
        LogrosCkecker::getInstance().checkLogros();
        Toast::getInstance().show(SaveNotice::serie(repeticiones));
    }
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StateEntrenarManual::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
