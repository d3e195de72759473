/*
 * Records what a screen puts on the stage so that one call can take it back. The artwork, buttons
 * and focus subscriptions go into members as they are made, and release() works from those members
 * alone. The screens call addArtwork() first, because buttons and fields are looked up in the clip
 * it returns.
 */
#include "app/states/ScreenParts.h"

#include "app/ui/InputTextDialog.h"
#include "app/utils/ScreenTransition.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "platform/artwork/ArtworkLibrary.h"

std::shared_ptr<platform::Clip> ScreenParts::addArtwork(const std::string& symbol, const char* origin) {
    _artwork = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(symbol);
    if (!_artwork) {
        MissingArtwork::log(symbol, origin);
        _artwork = std::make_shared<platform::Clip>();
    }
    Q3VX_Stage::getInstance().addElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND, true);
    return _artwork;
}

std::shared_ptr<Q3VX_GenericButton> ScreenParts::addButton(
    const std::shared_ptr<platform::DisplayContainer>& parent, const std::string& childName,
    const std::string& id, Q3VX_GenericButton::Callback callback, const char* origin) {
    // Without an origin the lookup logs nothing here, and a null parent gives a null clip.
    auto clip = origin ? child<platform::Clip>(parent, childName, origin)
                       : (parent ? parent->getChildAs<platform::Clip>(childName) : nullptr);
    auto made = std::make_shared<Q3VX_GenericButton>(id, clip, std::move(callback));
    _buttons.push_back(made);
    return made;
}

void ScreenParts::openDialogOnFocus(const std::shared_ptr<platform::TextField>& field,
                                    const std::string& title, const std::string& allowed, int maxChars,
                                    InputTextDialog::Check check) {
    if (!field)
        return;
    // Held weakly, so the listener does not itself keep the field alive; once the field is gone,
    // focus opens nothing.
    std::weak_ptr<platform::TextField> weak = field;
    _focus.push_back(field->listen(
        platform::EventType::FOCUS_IN, [weak, title, allowed, maxChars, check](platform::Event&) {
            if (auto target = weak.lock())
                InputTextDialog::getInstance().openDialog(target, title, allowed, maxChars, {}, check);
        }));
    // Its focus opens a dialog: the keyboard's focus ring passes over it until Enter or Space.
    _focus.push_back(Q3VX_FocusChain::getInstance().focusedOnPress(field));
}

void ScreenParts::keepFocusWithin(const std::shared_ptr<platform::DisplayContainer>& panel) {
    _focus.push_back(Q3VX_FocusChain::getInstance().scope(panel));
}

void ScreenParts::release() {
    if (_released)
        return;
    _released = true;
    // The screenshot comes before any removal, or it would lack the screen being left.
    auto& transition = ScreenTransition::getInstance();
    transition.takeScreenShot();
    transition.show();
    _focus.clear();
    if (_artwork)
        Q3VX_Stage::getInstance().removeElement(_artwork, Q3VX_StageLayerTypes::BACKGROUND);
    // Callers may share these pointers, so each button is destroyed explicitly; clearing the list
    // alone might not end it.
    for (const auto& made : _buttons)
        made->destroy();
    _buttons.clear();
}
