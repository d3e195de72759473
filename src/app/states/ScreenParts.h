#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/InputTextDialog.h"
#include "app/ui/MissingArtwork.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

// What a screen builds on the stage and must take away again when it is left: its artwork on the
// background layer, its buttons, the fields that open the text dialog when they get focus, and what
// it told the keyboard's focus ring (Q3VX_FocusChain) about them and its panels.
// release() is the common part of a screen's destroy().
class ScreenParts {
public:
    // Instantiates the library symbol and adds it to the stage's background layer. A symbol the
    // artwork lacks is logged as an error under `origin` and replaced by an empty clip, so the
    // screen still runs.
    std::shared_ptr<platform::Clip> addArtwork(const std::string& symbol, const char* origin);

    // A button over the clip `childName` of `parent` (missing clips make an inert button; with an
    // `origin`, the missing name is logged under it as child() does).
    std::shared_ptr<Q3VX_GenericButton> addButton(const std::shared_ptr<platform::DisplayContainer>& parent,
                                                  const std::string& childName, const std::string& id,
                                                  Q3VX_GenericButton::Callback callback,
                                                  const char* origin = nullptr);

    // The child `name` of `parent` as a T. One that is missing (or of another kind) is logged as an
    // error under `origin` with its name, and nullptr is returned, so the screen runs without it.
    template <class T>
    static std::shared_ptr<T> child(const std::shared_ptr<platform::DisplayContainer>& parent,
                                    const std::string& name, const char* origin) {
        return MissingArtwork::child<T>(parent, name, origin);
    }

    // Focus on `field` (when there is one) opens the text dialog for it with these limits; with a
    // check, the dialog saves only the texts it accepts.
    void openDialogOnFocus(const std::shared_ptr<platform::TextField>& field, const std::string& title,
                           const std::string& allowed, int maxChars, InputTextDialog::Check check = {});

    // While `panel` shows (a panel over the screen that takes every pointer event), the keyboard's
    // focus ring goes round what lies in it only.
    void keepFocusWithin(const std::shared_ptr<platform::DisplayContainer>& panel);

    const std::shared_ptr<platform::Clip>& artwork() const { return _artwork; }
    const std::vector<std::shared_ptr<Q3VX_GenericButton>>& buttons() const { return _buttons; }

    // Covers the stage with a screenshot for the transition, then removes the focus listeners,
    // the artwork and the buttons. Only the first call does anything, so a screen's destroy() may
    // run more than once.
    void release();
    bool released() const { return _released; }

private:
    std::shared_ptr<platform::Clip> _artwork;
    std::vector<std::shared_ptr<Q3VX_GenericButton>> _buttons;
    std::vector<platform::Subscription> _focus;
    bool _released = false;
};
