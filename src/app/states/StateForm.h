#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/states/ScreenParts.h"
#include "app/ui/RefusalNote.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/net/HttpRequest.h"

// The registration form: weight and e-mail, sent to the maker's web server and stored as the
// registration record and the first weigh-in; then the main menu.
//
// Each field opens the shared text dialog when it gains focus (tfPeso: "PESO", "0-9,.", three
// characters; tfEmail: "EMAIL", the default pattern and length). On the release of "guardar":
// an e-mail without "@" or "." or a weight that is empty or does not read as a number
// (NumberText: a decimal comma counts as a point) is refused, and the subtitle tfAviso says which
// one is wanting (the dialogs keep no such texts, so that is a field left empty); otherwise the
// registration request is sent without waiting for its answer, the weight cut to a whole number is
// stored with the e-mail and today's date, and the main menu opens.
//
// The request: GET server + REQUEST_PATH with `mail`, `weight` (the text as typed) and, after a
// Facebook login, `height` carrying the signed-in name. Its answer and any failure are ignored;
// the transfer runs off the main thread, so an unreachable or slow server never holds the app.
class StateForm : public Q3VX_AbstractState {
public:
    static constexpr const char* REQUEST_PATH = "/tavemo/interface.php";
    static constexpr const char* PESO_RESTRICT = "0-9.,";
    static constexpr int PESO_MAX_CHARS = 5;
    static constexpr const char* PESO_DIALOG_TITLE = "PESO";
    static constexpr const char* PESO_DIALOG_RESTRICT = "0-9,.";
    static constexpr int PESO_DIALOG_MAX_CHARS = 3;
    static constexpr const char* EMAIL_DIALOG_TITLE = "EMAIL";
    // The dialog's defaults.
    static constexpr const char* EMAIL_DIALOG_RESTRICT = "0-9A-Za-z@.,-_";
    static constexpr int EMAIL_DIALOG_MAX_CHARS = 50;

    explicit StateForm(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // The registration request for these texts and the stored login method and name.
    static platform::HttpRequest registrationRequest(const std::string& email, const std::string& peso);
    // Whether the e-mail text may be sent: it holds an "@" and a ".".
    static bool validEmail(const std::string& email);
    // The weight to store for a typed text: its value cut toward zero to a 32-bit integer, or
    // nullopt for a text that is empty or does not read as a number.
    static std::optional<std::int32_t> storedWeight(const std::string& peso);

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::TextField>& pesoField() const { return _tfPeso; }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void save();

    ScreenParts _parts;
    std::shared_ptr<platform::TextField> _tfPeso;
    std::shared_ptr<platform::TextField> _tfEmail;
    RefusalNote _aviso;
};
