#pragma once

#include <string>

// Tells the user in a toast what became of a share from the achievement list. The feed dialog's
// outcome arrives later on the messenger (FB_DIALOG_FINISHED, FB_DIALOG_CANCELED, FB_DIALOG_FAILED;
// a failure's reason is logged); Twitter's composer reports none, so opening it is what is told.
// Listens from construction to destruction: the list holds one while it is on screen.
class ShareOutcome {
public:
    static constexpr const char* SHARED = "COMPARTIDO EN FACEBOOK";
    static constexpr const char* CANCELED = "NO SE HA COMPARTIDO: LO HAS CANCELADO";
    static constexpr const char* FAILED = "NO SE HA COMPARTIDO: FACEBOOK HA DADO UN ERROR";
    static constexpr const char* TWEET_WITH_CARD = "TUIT LISTO CON SU IMAGEN: ENVÍALO EN TWITTER";
    static constexpr const char* TWEET_WITHOUT_CARD = "TUIT LISTO, SIN IMAGEN: ENVÍALO EN TWITTER";

    ShareOutcome();
    ~ShareOutcome();
    ShareOutcome(const ShareOutcome&) = delete;
    ShareOutcome& operator=(const ShareOutcome&) = delete;

    // The composer was opened with the share text, and the card when it could be drawn.
    static void twitterOpened(bool withCard);

private:
    void onDialog(const std::string& key, const std::string& error);
};
