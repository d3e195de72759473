#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/PointerGuard.h"
#include "app/ui/RefusalNote.h"
#include "platform/display/Clip.h"
#include "platform/time/Scheduler.h"
#include "platform/util/Subscription.h"

class Q3VX_GenericButton;
namespace platform {
class Event;
class TextField;
}  // namespace platform

// The modal text dialog that screens open when one of their fields gains focus: a title, one
// input field limited by an allowed-characters pattern and a maximum length, and a save button.
// The save button (on its press), Enter and keypad Enter copy the text into the screen's field,
// clear the keyboard focus and hide the dialog. The desktop keyboard's Escape closes it without
// copying and goes no further (it would otherwise be the device's Back key and leave the screen);
// the device's Back key itself leaves the dialog open.
//
// A dialog opened with a check saves only a text the check accepts: for any other the dialog stays
// open with the text as typed, shows the check's reason in place of its hint (tfAyuda, a
// RefusalNote) and copies nothing. Typing puts the hint back.
//
// A singleton on the stage's INTERFACE layer (above the side menu and the screen transition),
// made on the first getInstance() and hidden until openDialog. Its artwork covers the whole
// screen with a backdrop that takes every pointer event, so nothing beneath can be tapped while
// it is open, and the keyboard's focus ring goes round its input and save button only. Because
// it closes on a press while screen buttons act on the release, a full-screen release guard stays
// in place after the save press until that press is released: the release can never land on a
// control beneath.
//
// openDialog gives the input the keyboard focus FOCUS_DELAY_MS later and asks for the on-screen
// keyboard; closing the dialog before that cancels the pending focus, so the keyboard never opens
// for a hidden field. The target field is held weakly: saving after the field is gone only closes.
class InputTextDialog {
public:
    static constexpr const char* DEFAULT_RESTRICT = "0-9A-Za-z@.,-_";
    static constexpr std::int32_t DEFAULT_MAX_CHARS = 50;
    static constexpr std::int64_t FOCUS_DELAY_MS = 500;
    // Told the saved text after it was copied into the target; the screen that opened the dialog
    // holds what it captures, so it must outlive the dialog's opening (a screen's own field does).
    using Saved = std::function<void(const std::string& text)>;
    // Why a text cannot be saved ("ESCRIBE UN NÚMERO"), or "" when it can.
    using Check = std::function<std::string(const std::string& text)>;

    static InputTextDialog& getInstance();

    InputTextDialog(const InputTextDialog&) = delete;
    InputTextDialog& operator=(const InputTextDialog&) = delete;

    // Opens the dialog for `target`: its text in the input, the pattern and maximum length for
    // typing, the title, and the input focused FOCUS_DELAY_MS later. `onSaved`, when given, hears
    // the text once it is saved, as long as the target still exists; `check`, when given, decides
    // which texts may be saved.
    void openDialog(const std::shared_ptr<platform::TextField>& target, const std::string& title,
                    const std::string& allowedChars = DEFAULT_RESTRICT,
                    std::int32_t maxChars = DEFAULT_MAX_CHARS, Saved onSaved = {}, Check check = {});
    void show();
    void hide();

    // ---- for tests and the scenario driver ----
    bool isVisible() const;
    const std::shared_ptr<platform::Clip>& clip() const { return _clip; }
    const std::shared_ptr<platform::TextField>& titleField() const { return _tfTitle; }
    const std::shared_ptr<platform::TextField>& inputField() const { return _tfInput; }
    const std::shared_ptr<platform::TextField>& hintField() const { return _hint.field(); }
    const std::shared_ptr<platform::Clip>& saveButtonClip() const;
    // Whether the release guard is up (from a save press until its release).
    bool isGuarding() const;

private:
    InputTextDialog();
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void onKey(platform::Event& event);
    void save();
    void close();
    void focusInput();

    std::shared_ptr<platform::Clip> _clip;
    std::shared_ptr<platform::TextField> _tfTitle;
    std::shared_ptr<platform::TextField> _tfInput;
    RefusalNote _hint;
    std::shared_ptr<Q3VX_GenericButton> _btnGuardar;
    PointerGuard _releaseGuard{"mcReleaseGuard"};
    std::weak_ptr<platform::TextField> _target;
    Saved _onSaved;
    Check _check;
    platform::Scheduler::Id _focusTimer = 0;
    platform::Subscription _focusScope;
};
