/*
 * Takes a typed weight, stores it, runs the achievement check and returns to the hub. create()
 * finds the field and the notice and wires the one button; its release leads through onButton() to
 * save(). A text that cannot be read ends in save() with a refusal, and the screen stays open.
 */
#include "app/states/StatePesoMensual.h"

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateMenu.h"
#include "app/ui/RefusalNote.h"
#include "app/ui/SaveNotice.h"
#include "app/ui/SubMenu.h"
#include "app/ui/Toast.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/RegistroPeso.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"

namespace {
constexpr const char* SYMBOL = "A_PesoMensual";
}

StatePesoMensual::StatePesoMensual(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StatePesoMensual::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StatePesoMensual::create");
    _tfPeso = artwork->getChildAs<platform::TextField>("tfPeso");
    _aviso = RefusalNote(artwork->getChildAs<platform::TextField>("tfAviso"));
    _parts.addButton(artwork, "btnGuardar", "guardar",
                     [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
    SubMenu::getInstance().hideBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StatePesoMensual::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar")
        save();
}

void StatePesoMensual::save() {
    if (!_tfPeso)
        return;
    const auto peso = NumberText::read(_tfPeso->text());
    if (!peso) {
        // The weight check is run on the same text to supply the wording of the refusal.
        _aviso.refuse(FieldCheck::weight()(_tfPeso->text()));
        return;
    }
    // The weight is noted before the check, so that achievements are judged with this weigh-in
    // included. Storage gets the number as read; only the notice below converts it.
    LocalStorage::getInstance().anotarPeso(*peso);
    LogrosCkecker::getInstance().checkLogros();
    // The weigh-in is filed as a whole number: the notice says what was filed.
    Toast::getInstance().show(SaveNotice::peso(RegistroPeso::toFiledWeight(*peso)));
    // Without a loop the weight is still stored and confirmed, but the screen stays.
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StatePesoMensual::destroy() {
    _parts.release();
    Q3VX_AbstractState::destroy();
}
