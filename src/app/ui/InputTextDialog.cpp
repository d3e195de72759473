#include "app/ui/InputTextDialog.h"

#include "app/ui/MissingArtwork.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"

namespace {
constexpr const char* ORIGIN = "InputTextDialog::InputTextDialog";

platform::DisplayRoot* displayRoot() {
    if (platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage())
        return root;
    return platform::DisplayRoot::current();
}
}  // namespace

InputTextDialog& InputTextDialog::getInstance() {
    // Never destroyed: it lives as long as the process, and its timer and listeners with it.
    static InputTextDialog* instance = new InputTextDialog();
    return *instance;
}

InputTextDialog::InputTextDialog() {
    _clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_InputDialog");
    if (!_clip) {
        MissingArtwork::log("A_InputDialog", ORIGIN);
        _clip = std::make_shared<platform::Clip>();
    }
    _clip->setName("A_InputDialog");
    _tfTitle = MissingArtwork::child<platform::TextField>(_clip, "tfTitle", ORIGIN);
    _tfInput = MissingArtwork::child<platform::TextField>(_clip, "tfInput", ORIGIN);
    _hint = RefusalNote(MissingArtwork::child<platform::TextField>(_clip, "tfAyuda", ORIGIN));
    // The dialog is modal: Tab must not carry the focus to a field of the screen beneath, whose
    // focus-in would open the dialog again for that field and drop what was typed.
    if (_tfInput)
        _tfInput->addEventListener(platform::EventType::KEY_DOWN, [](platform::Event& event) {
            if (auto* key = dynamic_cast<platform::KeyEvent*>(&event);
                key && key->keyCode == Q3VX_KeyCodes::KEY_TAB)
                event.preventDefault();
        });
    // Once the user types again, the reason for the last refusal gives way to the hint.
    if (_tfInput)
        _tfInput->addEventListener(platform::EventType::CHANGE, [this](platform::Event&) {
            if (_hint.refused())
                _hint.restore();
        });
    if (auto button = MissingArtwork::child<platform::Clip>(_clip, "btnGuardar", ORIGIN))
        _btnGuardar = std::make_shared<Q3VX_GenericButton>(
            "guardar", button,
            [this](const std::string& kind, Q3VX_GenericButton* reporter) { onButton(kind, reporter); });

    Q3VX_Stage& stage = Q3VX_Stage::getInstance();
    stage.addElement(_clip, Q3VX_StageLayerTypes::INTERFACE, true);
    // While it shows, the keyboard's focus ring goes round the dialog's input and save button only.
    _focusScope = Q3VX_FocusChain::getInstance().scope(_clip);
    // Keys reach the focused object, which may be the screen's field (before the input takes the
    // focus) or the root itself: the root hears them first while capturing, and last at its own
    // target.
    if (platform::DisplayRoot* root = displayRoot()) {
        root->addEventListener(
            platform::EventType::KEY_DOWN, [this](platform::Event& e) { onKey(e); }, true);
        root->addEventListener(platform::EventType::KEY_DOWN, [this](platform::Event& e) { onKey(e); });
    }
    hide();
}

void InputTextDialog::onKey(platform::Event& event) {
    auto* key = dynamic_cast<platform::KeyEvent*>(&event);
    if (!key || !isVisible())
        return;
    if (key->keyCode == Q3VX_KeyCodes::KEY_ENTER)
        save();
    else if (key->keyCode == platform::KeyEvent::ESCAPE)
        close();
    else
        return;
    event.preventDefault();
    event.stopImmediatePropagation();
}

bool InputTextDialog::isVisible() const {
    return _clip->visible();
}

const std::shared_ptr<platform::Clip>& InputTextDialog::saveButtonClip() const {
    static const std::shared_ptr<platform::Clip> none;
    return _btnGuardar ? _btnGuardar->source() : none;
}

bool InputTextDialog::isGuarding() const {
    return _releaseGuard.isRaised();
}

void InputTextDialog::openDialog(const std::shared_ptr<platform::TextField>& target, const std::string& title,
                                 const std::string& allowedChars, std::int32_t maxChars, Saved onSaved,
                                 Check check) {
    _target = target;
    _onSaved = std::move(onSaved);
    _check = std::move(check);
    _hint.restore();
    if (_tfInput) {
        _tfInput->setText(target ? target->text() : std::string());
        _tfInput->setRestrict(allowedChars);
        _tfInput->setMaxChars(maxChars);
    }
    if (_tfTitle)
        _tfTitle->setText(title);

    platform::Scheduler& scheduler = platform::Scheduler::instance();
    if (_focusTimer)
        scheduler.cancel(_focusTimer);
    _focusTimer = scheduler.setTimeout(FOCUS_DELAY_MS, [this] {
        _focusTimer = 0;
        focusInput();
    });
    show();
}

void InputTextDialog::focusInput() {
    platform::DisplayRoot* root = displayRoot();
    if (!root || !_tfInput)
        return;
    root->setFocus(_tfInput);
    // The root asks for the on-screen keyboard when an input field takes the focus; asking again
    // covers a field that already had it.
    if (platform::InputServices* services = root->inputServices())
        services->showSoftKeyboard(true);
}

void InputTextDialog::show() {
    _clip->setVisible(true);
}

void InputTextDialog::hide() {
    _clip->setVisible(false);
}

void InputTextDialog::onButton(const std::string& kind, Q3VX_GenericButton*) {
    if (kind == Q3VX_GenericButton::MOUSE_DOWN)
        save();
}

void InputTextDialog::save() {
    const std::string typed = _tfInput ? _tfInput->text() : std::string();
    if (std::string refusal = _check ? _check(typed) : std::string(); !refusal.empty()) {
        _hint.refuse(refusal);
        // The press on GUARDAR took the focus off the input; the user types the answer again.
        if (!_focusTimer)
            focusInput();
        return;
    }
    // Taken first: the callback may open the dialog again.
    Saved onSaved = std::move(_onSaved);
    _onSaved = {};
    auto target = _target.lock();
    if (target)
        target->setText(_tfInput ? _tfInput->text() : std::string());
    close();
    if (target && onSaved)
        onSaved(target->text());
}

void InputTextDialog::close() {
    // A dialog closed without saving tells nobody.
    _onSaved = {};
    _check = {};
    if (_focusTimer) {
        platform::Scheduler::instance().cancel(_focusTimer);
        _focusTimer = 0;
    }
    if (platform::DisplayRoot* root = displayRoot())
        root->setFocus(nullptr);
    // The dialog closes on a press; its release must not reach a control beneath.
    _releaseGuard.raise();
    hide();
}
