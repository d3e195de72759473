#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class TextField;
}

// Wraps an editable text field of the artwork (not owned) and reports to one callback the enter key
// (EVENT_ENTER_KEY) and the field gaining and losing the keyboard focus (FOCUS_IN, FOCUS_OUT). A
// default text, when it has content, is shown while the field is empty: it is cleared as the field
// gets the focus and shown again when the field is left empty. The callback always runs before the
// default text is handled.
//
// It listens to an event only when the field has no other listener for it yet, so a second wrapper
// on the same field stays deaf to what the first one hears. Built without a field or without a
// callback it logs and stays inert: writes, setFocus, show and hide do nothing, text and restrict
// read "", maxChars -1, tabIndex -1. A callback may destroy the wrapper that calls it.
class Q3VX_GenericInputTextField : public ICommonBehaviour {
public:
    using Callback = std::function<void(const std::string& kind, Q3VX_GenericInputTextField* field)>;

    static constexpr const char* EVENT_ENTER_KEY = "enterKey";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    Q3VX_GenericInputTextField(std::string id, std::shared_ptr<platform::TextField> textField,
                               Callback callback);
    ~Q3VX_GenericInputTextField() override;
    Q3VX_GenericInputTextField(const Q3VX_GenericInputTextField&) = delete;
    Q3VX_GenericInputTextField& operator=(const Q3VX_GenericInputTextField&) = delete;

    const std::string& id() const { return _id; }
    const std::shared_ptr<platform::TextField>& textField() const { return _tf; }

    // The field's text, or "" while it shows exactly the default text.
    std::string text() const;
    // Sets the field's plain text.
    void setText(const std::string& text);
    // Stores the default text and shows it at once.
    void setDefaultText(const std::string& text);
    // Gives the keyboard focus to the field when it is on the display.
    void setFocus();
    void show();
    void hide();

    std::string restrict() const;
    void setRestrict(const std::string& pattern);
    std::int32_t maxChars() const;
    void setMaxChars(std::int32_t value);
    std::int32_t tabIndex() const;
    void setTabIndex(std::int32_t value);

    void update() override {}
    // Stops listening and drops the field and the callback.
    void destroy() override;

protected:
    virtual void create();
    void onKeyDown(platform::Event& event);
    void onFocusIn();
    void onFocusOut();
    void report(const char* kind);

    std::string _id;
    std::shared_ptr<platform::TextField> _tf;
    Callback _callback;
    std::optional<std::string> _defaultText;

private:
    void removeListeners();
    std::vector<platform::EventDispatcher::ListenerId> _listeners;
};
