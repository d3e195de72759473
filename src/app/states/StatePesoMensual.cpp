#include "app/states/StatePesoMensual.h"

#include "app/states/StateMenu.h"
#include "app/utils/DateUtils.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"

#include "app/logros/LogrosCkecker.h"
#include "app/ui/SubMenu.h"

namespace {
constexpr const char* SYMBOL = "A_PesoMensual";
}

StatePesoMensual::StatePesoMensual(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StatePesoMensual::create() {
    _artwork = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(SYMBOL);
    if (!_artwork) {
        Q3VX_Console::getInstance().addLog("StatePesoMensual::create", "The artwork has no A_PesoMensual",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        _artwork = std::make_shared<platform::Clip>();
    }
    Q3VX_Stage::getInstance().addElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND, true);
    _tfPeso = _artwork->getChildAs<platform::TextField>("tfPeso");
    _btnGuardar = std::make_shared<Q3VX_GenericButton>(
        "guardar", _artwork->getChildAs<platform::Clip>("btnGuardar"),
        [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
    SubMenu::getInstance().hideBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StatePesoMensual::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind == Q3VX_GenericButton::MOUSE_UP && button->id() == "guardar" && !_destroyed)
        save();
}

void StatePesoMensual::save() {
    if (!_tfPeso)
        return;
    const auto peso = NumberText::read(_tfPeso->text());
    if (!peso)
        return;
    auto& storage = LocalStorage::getInstance();
    storage.setPesoActual(*peso);
    storage.setPeso(*peso, DateUtils::getFormattedDate());
    LogrosCkecker::getInstance().checkLogros();
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenu>());
}

void StatePesoMensual::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    auto& transition = ScreenTransition::getInstance();
    transition.takeScreenShot();
    transition.show();
    if (_artwork)
        Q3VX_Stage::getInstance().removeElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND);
    if (_btnGuardar)
        _btnGuardar->destroy();
    _btnGuardar.reset();
    Q3VX_AbstractState::destroy();
}
