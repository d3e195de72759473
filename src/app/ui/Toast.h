#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/utils/FittedText.h"
#include "platform/display/Clip.h"
#include "platform/tween/TweenEngine.h"
#include "platform/util/Subscription.h"

// A short confirmation over whatever the screen shows ("SERIE GUARDADA · 12 REPETICIONES"): a
// rounded banner with one line of text (the artwork's A_Toast, its tfTexto) over the banner strip
// at the bottom, where it hides none of the screen's own controls.
//
// show(text) puts it up at once at full opacity; it stays VISIBLE_MS, then fades out over FADE_MS
// and hides. A toast shown while another is up replaces its text and starts its time again.
// hide() takes it away at once. It never takes the pointer, so it blocks no tap.
//
// A singleton on the stage's INTERFACE layer, above the screens, the screen transition and the
// side menu, made on the first getInstance(): a toast shown as a screen is left stays up over the
// next one while that slides in, and the transition's picture of the old screen is taken without
// it. Its timer and fade belong to the instance, which lives as long as the process.
class Toast {
public:
    static constexpr std::int64_t VISIBLE_MS = 2500;
    static constexpr std::int64_t FADE_MS = 400;
    static constexpr const char* SYMBOL = "A_Toast";

    static Toast& getInstance();

    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    void show(const std::string& text);
    void hide();

    // ---- for tests and the scenario driver ----
    bool isVisible() const;
    std::string text() const;
    const std::shared_ptr<platform::Clip>& clip() const { return _clip; }

private:
    Toast();
    void fadeOut();
    void stopFade();

    std::shared_ptr<platform::Clip> _clip;
    FittedText _tfTexto;
    platform::Subscription _timer;
    platform::TweenEngine::Id _fade = 0;
};
