#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/states/ScreenParts.h"
#include "app/states/SecondsClock.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"

// The timed player of routine 3: the variant AppData::tipoRutina names (1 to 6) plays against a
// one-second clock. The description mcDescripcion shows until the first "play"; from then on the
// timeline strip mcTimeline shows and, each second, moves left by _step (its width over the
// variant's duration) until it has travelled its width; the slider mcSlide stands at mcBar's x plus
// the progress times mcBar's width, and tfText shows the elapsed time. "pause" stops the clock and
// "play" resumes it from the same second; the clock runs on past the end, and nothing is stored but
// the started routine, counted when the screen is built (with the achievement check). From the
// first "play" the badge mcEstado says whether the clock runs (frame "playing") or stands (frame
// "paused"), and a standing clock's time is drawn in PAUSED_COLOR.
//
// A tipoRutina outside 1 to 6 is logged as an error and plays variant 1. A missing named child is
// logged and the screen runs without it (a missing strip has no width and so never moves).
class StateRutina3 : public Q3VX_AbstractState {
public:
    struct Variante {
        const char* symbol;
        std::int32_t duracion;  // seconds
    };
    static constexpr std::array<Variante, 6> VARIANTES = {{{"A_Rutina3_1", 1200},
                                                           {"A_Rutina3_2", 1200},
                                                           {"A_Rutina3_3", 1680},
                                                           {"A_Rutina3_4", 1800},
                                                           {"A_Rutina3_5", 1800},
                                                           {"A_Rutina3_6", 1860}}};
    static constexpr std::int64_t TICK_MS = SecondsClock::TICK_MS;
    static constexpr std::uint32_t PAUSED_COLOR = 0x8A8D96;

    explicit StateRutina3(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void destroy() override;

    // The variant played for a tipoRutina: itself when it is 1 to 6, otherwise 1.
    static int varianteFor(std::int32_t tipoRutina);

    // For tests, the scenario driver and the benchmark.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    int variante() const { return _variante; }
    std::int32_t duracion() const { return _duracion; }
    double step() const { return _step; }
    double distancia() const { return _distancia; }
    std::int32_t segundos() const { return _clock.seconds(); }
    bool timerRunning() const { return _clock.running(); }
    // One second of the clock, as the timer runs it.
    void onTick() { _clock.tick(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void initialise();
    void play();
    void pause();
    void showSecond(std::int32_t segundos);
    void showRunning(bool running);

    ScreenParts _parts;
    int _variante = 1;
    std::shared_ptr<Q3VX_GenericButton> _btnPlay;
    std::shared_ptr<Q3VX_GenericButton> _btnPause;
    std::shared_ptr<platform::DisplayObject> _mcDescripcion;
    std::shared_ptr<platform::DisplayObject> _mcTimeline;
    std::shared_ptr<platform::DisplayObject> _mcBar;
    std::shared_ptr<platform::DisplayObject> _mcSlide;
    std::shared_ptr<platform::TextField> _tfText;
    std::shared_ptr<platform::Clip> _mcEstado;
    std::uint32_t _textColor = 0xFFFFFF;

    std::int32_t _duracion = 0;
    double _step = 0;
    double _distancia = 0;
    SecondsClock _clock{[this](std::int32_t segundos) { showSecond(segundos); }};
};
