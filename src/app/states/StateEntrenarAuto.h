#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/states/LiveCounter.h"
#include "app/states/ScreenParts.h"
#include "app/states/SecondsClock.h"
#include "app/utils/FittedText.h"
#include "app/utils/RepetitionDetector.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/util/Subscription.h"

// The live series: the phone rides on the device and every accelerometer reading goes through the
// repetition detector (the way of counting is the run's setting); tfRepeticiones shows the count.
// The first repetition starts the one-second clock and is not counted: the field shows 0 after it.
// From then on every tick adds a second, shown as hours, minutes and seconds in tfTiempo. Both
// fields keep the artwork's text until the first repetition or tick.
//
// "comenzar" is hidden when the screen is built and never shown. The release of "guardar" stops the
// clock and the readings and, when repetitions were counted, stores a series of today with the
// count and the ticks (not the wall-clock time), runs the achievement check, and opens the main
// menu either way. Leaving by the side menu or the Back key stores nothing; once the screen is left
// neither the accelerometer nor the clock changes anything.
//
// One of three notes says where the readings come from, chosen by what the source says of itself: a
// live sensor (the phone's note), a named stand-in such as the keyboard tilt (the keyboard's note),
// or a source that is not there (the no-sensor note; the screen stays usable, nothing is counted).
// The note's title is the source's own name ("MANDO: DualSense", "ACELERÓMETRO DEL EQUIPO") and its
// text the source's hint of what to do, where it gives them; otherwise the artwork's words stay.
// The note follows the source while the screen is open (a controller plugged in is named at once).
// With the smoothed counting, which counts nothing until the phone lies still on the device, the
// phone's note's text (tfAyudaMovil) says so, "COLOCA EL MÓVIL EN EL APARATO", and then that
// counting has begun, "LISTO"; a hint of the source comes first.
//
// While a live source has a trouble of its own to tell (a phone on the network that cannot be
// reached, measuring paused, ...) a fourth note shows the source's name and that hint instead; the
// notes are refreshed every NOTE_REFRESH_MS, since trouble comes without readings.
//
// "CONECTAR MÓVIL" opens the text dialog for the phone's phyphox address (http:// may be left
// out). A good address is kept in the user's settings file (a windowed run's only) and listened to
// at once: the count, the clock and the detector go on. The dialog saves no other
// (FieldCheck::phoneAddress says why, a path such as "/get" among the reasons). "guardar" stores a
// series with repetitions and confirms it in a toast ("SERIE GUARDADA · 12 REPETICIONES").
class StateEntrenarAuto : public Q3VX_AbstractState {
public:
    static constexpr double ANGULO_MAX = RepetitionDetector::ANGULO_MAX;
    static constexpr double ANGULO_MIN = RepetitionDetector::ANGULO_MIN;
    static constexpr std::int64_t TICK_MS = SecondsClock::TICK_MS;
    static constexpr std::int64_t NOTE_REFRESH_MS = 250;
    static constexpr const char* PHONE_KEY = "phone";

    explicit StateEntrenarAuto(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    std::int32_t repeticiones() const { return _counter.count(); }
    std::int32_t seconds() const { return _counter.seconds(); }
    bool timerRunning() const { return _counter.clockRunning(); }
    const RepetitionDetector& detector() const { return _counter.detector(); }

protected:
    void create() override;

private:
    enum class Settling { NONE, WAITING, READY };

    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void showSource();
    void showSettling();
    Settling settling() const;
    // Writes the source's name and hint into a note, or puts the artwork's words back.
    void writeNote(const std::string& name, const std::string& title, const std::string& text);
    void askForPhone();
    void connectPhone(const std::string& typed);
    void showNote(const std::string& title, const std::string& note);
    void save();

    ScreenParts _parts;
    // A count of more digits than the artwork made room for is drawn smaller rather than cut off.
    FittedText _tfRepeticiones;
    // What the phone's note last said of the settling: the note is written again only when it changes.
    Settling _settlingShown = Settling::NONE;
    LiveCounter _counter{LiveCounter::ClockStart::FIRST_REPETITION};
    // Each note's title and text fields with the artwork's words, by note name.
    struct NoteText {
        FittedText title;
        std::shared_ptr<platform::TextField> text;
        std::string artworkTitle, artworkText;
        std::string titleShown;  // what the title was last set to, "" before the first time
    };
    std::map<std::string, NoteText> _notes;
    // Set by the first "guardar": later releases change nothing.
    bool _saved = false;
    platform::Subscription _noteRefresh;
};
