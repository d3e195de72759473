#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/ICommonBehaviour.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

namespace platform {
class BitmapData;
}

// One item of the achievement list, over its clip of the strip (children tfName, mcActive,
// mcInactive and the share buttons btnFb "fb" and btnTw "tw", which start hidden).
//
// build() shows the title of the achievement in tfName, subscribes to FB_REQUEST_FAILED and
// FB_REQUEST_RESPONSE (the item has nothing to do with either) and lets checkLogro() decide the
// look now, from the stored values of this moment. The base checkLogro() does nothing: each item
// class replaces it with its own rule and passes the outcome to decide(), so the looks follow the
// rules and never the stored flags.
//
// Unlocked: mcActive, and the share buttons when the social extension is available. Locked:
// mcInactive, no buttons, the title in LOCKED_COLOR. A press on a share button shows its clip's
// frame 2 for PRESSED_S seconds and shares at once: the feed dialog with the share text and the
// achievement number, or the tweet composer with the share text and the share card drawn into a
// CARD_WIDTH x CARD_HEIGHT picture (white, then the card; its tfTitulo shows the title and its
// mcEmblema the achievement's emblem, frame n), which a toast says (ShareOutcome).
//
// destroy() unsubscribes, destroys both buttons and drops the pending frame resets; the item
// never owns its clip, which leaves the stage with the strip. A destroyed item ignores every call.
class AbstractLogro : public ICommonBehaviour {
public:
    static constexpr std::uint32_t LOCKED_COLOR = 0x666666;
    static constexpr double PRESSED_S = 0.5;
    static constexpr int CARD_WIDTH = 581;
    static constexpr int CARD_HEIGHT = 808;
    static constexpr const char* CARD_SYMBOL = "A_LogroDesbloqueado";
    static constexpr const char* SHARE_TEXT =
        "Estoy utilizando #Tavemo #Tornevik! He desbloqueado el logro: ";

    ~AbstractLogro() override;
    AbstractLogro(const AbstractLogro&) = delete;
    AbstractLogro& operator=(const AbstractLogro&) = delete;

    void update() override {}
    void destroy() override;
    virtual void checkLogro() {}
    void activeLogro();
    void deactivelogro();
    void postToFacebook();
    void postToTwitter();

    std::int32_t logroId() const { return _logroId; }
    const std::shared_ptr<platform::Clip>& clip() const { return _clip; }
    // The share text: SHARE_TEXT followed by the title as tfName shows it.
    std::string shareText() const;
    // The share card of this achievement drawn into its picture; nullptr without the artwork.
    std::shared_ptr<platform::BitmapData> drawCard() const;

protected:
    AbstractLogro(std::int32_t logroId, std::shared_ptr<platform::Clip> clip);
    // The item classes call it at the end of their constructor, where checkLogro() is theirs.
    void build();
    // Shows the unlocked look when the rule holds, otherwise the locked one.
    void decide(bool unlocked);

private:
    void makeButtons();
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void showPressed(const std::shared_ptr<platform::Clip>& buttonClip);
    void suscribeMessages();
    void unsuscribeMessages();

    std::int32_t _logroId;
    std::shared_ptr<platform::Clip> _clip;
    std::shared_ptr<platform::TextField> _tfName;
    std::shared_ptr<platform::DisplayObject> _mcActive;
    std::shared_ptr<platform::DisplayObject> _mcInactive;
    std::shared_ptr<Q3VX_GenericButton> _btnFb;
    std::shared_ptr<Q3VX_GenericButton> _btnTw;
    bool _suscribed = false;
    bool _destroyed = false;
};
