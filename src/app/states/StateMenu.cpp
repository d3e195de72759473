#include "app/states/StateMenu.h"

#include "app/ui/InputTextDialog.h"
#include "app/ui/SectionScreens.h"
#include "app/ui/SubMenu.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/artwork/ArtworkLibrary.h"

namespace {
constexpr const char* SYMBOL = "A_Main";
}

StateMenu::StateMenu(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)) {}

void StateMenu::create() {
    _artwork = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(SYMBOL);
    if (!_artwork) {
        Q3VX_Console::getInstance().addLog("StateMenu::create", "The artwork has no A_Main",
                                           Q3VX_ConsoleMessageTypes::ERROR);
        _artwork = std::make_shared<platform::Clip>();
    }
    Q3VX_Stage::getInstance().addElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND, true);

    for (const SectionScreens::Section& section : SectionScreens::SECTIONS)
        makeButton(_artwork, section.child, section.id);
    _mcPesoIdeal = _artwork->getChildByName("mcPesoIdeal");
    auto panel = std::dynamic_pointer_cast<platform::DisplayContainer>(_mcPesoIdeal);
    if (panel) {
        makeButton(panel, "btnGuardar", "guardar");
        _tfPesoActual = panel->getChildAs<platform::TextField>("tfPesoActual");
        _tfPesoIdeal = panel->getChildAs<platform::TextField>("tfPesoIdeal");
    }
    if (_mcPesoIdeal)
        _mcPesoIdeal->setVisible(false);

    listenForFocus(_tfPesoActual, ACTUAL_DIALOG_TITLE, ACTUAL_DIALOG_RESTRICT);
    listenForFocus(_tfPesoIdeal, IDEAL_DIALOG_TITLE, IDEAL_DIALOG_RESTRICT);

    SubMenu::getInstance().show();
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateMenu::makeButton(const std::shared_ptr<platform::DisplayContainer>& parent,
                           const std::string& childName, const std::string& id) {
    auto made = std::make_shared<Q3VX_GenericButton>(
        id, parent->getChildAs<platform::Clip>(childName),
        [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); });
    _buttons.push_back(made);
}

void StateMenu::listenForFocus(const std::shared_ptr<platform::TextField>& field, const std::string& title,
                               const std::string& allowed) {
    if (!field)
        return;
    std::weak_ptr<platform::TextField> weak = field;
    auto id =
        field->addEventListener(platform::EventType::FOCUS_IN, [weak, title, allowed](platform::Event&) {
            auto target = weak.lock();
            if (!target)
                return;
            InputTextDialog::getInstance().openDialog(target, title, allowed, DIALOG_MAX_CHARS);
        });
    _focus.emplace_back(field, id);
}

void StateMenu::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || _destroyed)
        return;
    const std::string& id = button->id();
    if (id == "logros")
        openLogros();
    else if (id == "guardar")
        saveGoal();
    else
        openSection(id);
}

bool StateMenu::openSection(const std::string& id) {
    return SectionScreens::open(_gameLoop, id, "StateMenu::openSection");
}

void StateMenu::openLogros() {
    if (LocalStorage::getInstance().pedirPesoIdeal()) {
        if (_mcPesoIdeal)
            _mcPesoIdeal->setVisible(true);
        return;
    }
    openSection("logros");
}

std::string StateMenu::direction(double current, double goal) {
    return goal > current ? SUBIR : BAJAR;
}

void StateMenu::saveGoal() {
    if (!_tfPesoActual || !_tfPesoIdeal)
        return;
    const auto current = NumberText::read(_tfPesoActual->text());
    const auto goal = NumberText::read(_tfPesoIdeal->text());
    if (!current || !goal)
        return;
    auto& storage = LocalStorage::getInstance();
    storage.setPesoActual(*current);
    storage.setPesoIdeal(*goal);
    storage.setSubirBajar(direction(*current, *goal));
    // Without the achievement list in this build the goal is stored and the panel closes.
    if (!openSection("logros") && _mcPesoIdeal)
        _mcPesoIdeal->setVisible(false);
}

void StateMenu::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    auto& transition = ScreenTransition::getInstance();
    transition.takeScreenShot();
    transition.show();
    for (const auto& [field, id] : _focus)
        field->removeEventListener(id);
    _focus.clear();
    if (_artwork)
        Q3VX_Stage::getInstance().removeElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND);
    for (const auto& made : _buttons)
        made->destroy();
    _buttons.clear();
    Q3VX_AbstractState::destroy();
}
