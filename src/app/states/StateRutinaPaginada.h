#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/states/LiveCounter.h"
#include "app/states/ScreenParts.h"
#include "app/states/SecondsClock.h"
#include "app/ui/PageKeys.h"
#include "app/utils/RepetitionDetector.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"

// A guided routine shown page by page: one page per frame of the artwork symbol the subclass names
// (StateRutina1, StateRutina1A, StateRutina2, StateRutina2A). "next" and "prev" turn the pages;
// on the first page only "next" shows, on the last only "prev" (a single page shows "next", which
// then changes nothing). btnCalentado stands where "prev" would on the first page and opens the
// warm-up on the routine selection; btnUltimo stands where "next" would on the last page and opens
// the cool-down there. btnNext, btnPrev, btnCalentado, btnUltimo and mcContador are looked up once,
// so the artwork keeps them as the same objects on every page; a missing one is logged and the
// screen runs without it.
//
// The accelerometer drives the repetition detector. The first reading starts the one-second clock,
// which runs until the screen is left; the counter panel mcContador (tfRepeticiones, tfTiempo) is
// hidden until the first repetition and then stays. Every repetition counts; nothing is stored but
// the started routine, counted when the screen is built (with the achievement check).
//
// The page keys (PageKeys) press "next" or "prev" when that button shows.
class StateRutinaPaginada : public Q3VX_AbstractState {
public:
    static constexpr double ANGULO_MAX = RepetitionDetector::ANGULO_MAX;
    static constexpr double ANGULO_MIN = RepetitionDetector::ANGULO_MIN;
    static constexpr std::int64_t TICK_MS = SecondsClock::TICK_MS;

    StateRutinaPaginada(std::shared_ptr<Q3VX_AbstractStateParameters> params, std::string symbol);

    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::string& symbol() const { return _symbol; }
    std::int32_t repeticiones() const { return _counter.count(); }
    std::int32_t seconds() const { return _counter.seconds(); }
    bool timerRunning() const { return _counter.clockRunning(); }

protected:
    void create() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);
    void updateNavigation();
    void showCount(std::int32_t count);
    void openRutinas(const char* panel);
    void turnPage(int direction);

    std::string _symbol;
    ScreenParts _parts;
    std::shared_ptr<Q3VX_GenericButton> _btnNext;
    std::shared_ptr<Q3VX_GenericButton> _btnPrev;
    std::shared_ptr<Q3VX_GenericButton> _btnCalentado;
    std::shared_ptr<Q3VX_GenericButton> _btnUltimo;
    std::shared_ptr<platform::DisplayObject> _mcContador;
    std::shared_ptr<platform::TextField> _tfRepeticiones;
    std::unique_ptr<PageKeys> _pageKeys;
    LiveCounter _counter{LiveCounter::ClockStart::FIRST_READING};
};
