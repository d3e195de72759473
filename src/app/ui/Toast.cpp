/*
 * Each toast runs one cycle: show() starts a timer, the timer starts the fade, and the end of the
 * fade hides the clip. Both show() and hide() begin by stopping whatever part of an earlier cycle
 * is still running, so at most one timer or fade acts on the shared clip.
 */
#include "app/ui/Toast.h"

#include "app/ui/MissingArtwork.h"
#include "app/utils/ScreenTransition.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/TextField.h"
#include "platform/time/Scheduler.h"

namespace {
constexpr const char* ORIGIN = "Toast::Toast";
}

Toast& Toast::getInstance() {
    // Never destroyed: it lives as long as the process, and its timer and fade with it.
    static Toast* instance = new Toast();
    return *instance;
}

Toast::Toast() {
    _clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(SYMBOL);
    if (!_clip) {
        MissingArtwork::log(SYMBOL, ORIGIN);
        // An empty clip stands in for absent artwork, so the other methods can use _clip without a
        // null test.
        _clip = std::make_shared<platform::Clip>();
    }
    _clip->setName(SYMBOL);
    _clip->setMouseEnabled(false);
    _clip->setMouseChildren(false);
    _tfTexto = FittedText(MissingArtwork::child<platform::TextField>(_clip, "tfTexto", ORIGIN));
    Q3VX_Stage::getInstance().addElement(_clip, Q3VX_StageLayerTypes::INTERFACE, false);
    ScreenTransition::getInstance().leaveOutOfPicture(_clip);
    _clip->setVisible(false);
}

void Toast::show(const std::string& text) {
    // Otherwise the earlier toast's timer or fade would cut the new one short.
    stopFade();
    _tfTexto.setText(text);
    _clip->setAlpha(1);
    _clip->setVisible(true);
    // Above whatever joined the layer since (an achievement's alert, a dialog opened later).
    if (auto* layer = _clip->parent())
        layer->setChildIndex(_clip.get(), layer->numChildren());
    _timer = platform::Scheduler::instance().after(VISIBLE_MS, [this] { fadeOut(); });
}

void Toast::fadeOut() {
    platform::TweenOptions options;
    options.onComplete = [this] {
        // Cleared before hide(), whose stopFade() would otherwise kill the tween that is just
        // completing.
        _fade = 0;
        hide();
    };
    // The tween takes seconds: 400 ms becomes 0.4, where whole-number division would give 0.
    _fade = platform::TweenEngine::instance().to(_clip, double(FADE_MS) / 1000, {{"alpha", 0}}, options);
}

void Toast::stopFade() {
    _timer.end();
    if (_fade)
        platform::TweenEngine::instance().kill(_fade);
    _fade = 0;
}

void Toast::hide() {
    stopFade();
    _clip->setVisible(false);
    _clip->setAlpha(1);
}

bool Toast::isVisible() const {
    return _clip->visible();
}

std::string Toast::text() const {
    return _tfTexto.field() ? _tfTexto.field()->text() : std::string();
}
