/*
 * Draws a series of up to seven values as a line with markers, and runs the weigh-in dialog on the
 * same screen. create() looks up the artwork's parts before crearGrafico() draws, because every
 * coordinate comes from them. The entries are read once, during that drawing, so a saved weigh-in
 * appears by changing to a new weight chart, not by redrawing this one. While the dialog is open
 * _asking is set: onButton() then ignores releases, update() waits for the dialog to close, and
 * destroy() closes it.
 */
#include "app/states/StateEstadistica.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateEstadisticaPeso.h"
#include "app/states/StateForm.h"
#include "app/states/StateMenuEstadisticas.h"
#include "app/ui/InputTextDialog.h"
#include "app/ui/SaveNotice.h"
#include "app/ui/SubMenu.h"
#include "app/ui/Toast.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/Int32Clamp.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/RegistroPeso.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "platform/artwork/ArtworkLibrary.h"

namespace {
constexpr const char* SYMBOL = "A_DetalleEstadisticas";
}

// The series is held by reference, so it has to outlive the state; a static Serie does.
StateEstadistica::StateEstadistica(std::shared_ptr<Q3VX_AbstractStateParameters> params, const Serie& serie)
    : Q3VX_AbstractState(std::move(params)), _serie(serie) {}

void StateEstadistica::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, "StateEstadistica::create");
    findChildren(artwork);
    write(_tfType, "");
    write(_tfTime, "");
    crearGrafico();
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) { onButton(kind, button); };
    _btnVolver = _parts.addButton(artwork, "btnVolver", "volver", callback);
    _btnAnadirPeso = _parts.addButton(artwork, "btnAnadirPeso", "anadirPeso", callback);
    if (!_serie.addsWeighIn)
        _btnAnadirPeso->hide();
    _tfNota = artwork->getChildAs<platform::TextField>("tfNota");
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

// The artwork counts its names from 1 and the arrays from 0: tfValue1 is _tfValue[0], mcReg7 is
// _mcReg[6]. Without the frame none of these lookups happens, and the null checks in write() and
// crearGrafico() skip the missing parts.
void StateEstadistica::findChildren(const std::shared_ptr<platform::Clip>& artwork) {
    _mcContainer = artwork->getChildAs<platform::DisplayContainer>("mcContainer");
    if (!_mcContainer)
        return;
    _tfType = _mcContainer->getChildAs<platform::TextField>("tfType");
    _tfTime = _mcContainer->getChildAs<platform::TextField>("tfTime");
    _mcY1 = _mcContainer->getChildByName("mcY1");
    for (int i = 0; i < VALUE_LABELS; ++i)
        _tfValue[i] =
            FittedText(_mcContainer->getChildAs<platform::TextField>("tfValue" + std::to_string(i + 1)));
    for (int i = 0; i < COLUMNS; ++i) {
        _mcReg[i] = _mcContainer->getChildByName("mcReg" + std::to_string(i + 1));
        _tfFecha[i] = _mcContainer->getChildAs<platform::TextField>("tfFecha" + std::to_string(i + 1));
    }
}

void StateEstadistica::crearGrafico() {
    _bars = std::make_shared<platform::DisplayContainer>();
    _bars->setName(BARS_NAME);
    // The layer is added above the artwork, so it must not take the mouse, or it would catch
    // presses meant for the buttons beneath it.
    _bars->setMouseEnabled(false);
    _bars->setMouseChildren(false);
    // With the layer at the frame's position, the x of a column mark and the y of mcY1, both
    // relative to the frame, can be used on it unchanged.
    if (_mcContainer)
        _bars->setPosition(_mcContainer->x(), _mcContainer->y());
    artwork()->addChild(_bars);

    const std::vector<ReporteEntry> entries = _serie.entries();
    const std::size_t columns = std::min<std::size_t>(entries.size(), COLUMNS);
    // The starting values decide the edge cases: with only negative values largest stays 0, and
    // without entries smallest stays at the 32-bit maximum, so the test for an all-zero series
    // below does not take an empty one for it.
    std::int32_t largest = 0;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < columns; ++i) {
        const std::int32_t value = valueOf(entries[i]);
        if (value > largest)
            largest = value;
        if (value < smallest)
            smallest = value;
    }

    // Written before the early return, so that a week of zeros still has its labels; the loop
    // below overwrites them with the labels of the entries.
    if (_serie.fixedLabels) {
        for (int i = 0; i < COLUMNS; ++i)
            write(_tfFecha[i], (*_serie.fixedLabels)[i]);
    }
    if (largest == 0 && smallest == 0)
        return;

    const double top = _mcY1 ? _mcY1->y() : 0;
    platform::Graphics& line = _bars->graphics();
    line.lineStyle(LINE_THICKNESS, LINE_COLOR, 1);
    auto& library = platform::ArtworkLibrary::app();
    for (std::size_t i = 0; i < columns; ++i) {
        write(_tfFecha[i], _serie.columnLabel(entries[i].date));
        // Values below a largest of 0 (only negative ones are left then) stay on the baseline
        // rather than being divided by zero.
        const double percent = largest > 0 ? static_cast<double>(valueOf(entries[i])) * 100 / largest : 0;
        const double x = _mcReg[i] ? _mcReg[i]->x() : 0;
        // With mcY1 at -200 and a largest value of 50, a value of 25 is 50 percent and lands at
        // -100; the largest itself lands at -200 and 0 on the baseline.
        const double y = percent * top / 100;
        // The first value only sets the pen down, so a series of one entry shows a marker and no
        // line.
        if (i == 0)
            line.moveTo(x, y);
        else
            line.lineTo(x, y);
        auto marker = library.instantiate(MARKER_SYMBOL);
        // An empty container stands in for a missing symbol, so each column drawn still has a
        // child under its marker name.
        if (!marker)
            marker = std::make_shared<platform::DisplayContainer>();
        marker->setName(MARKER_PREFIX + std::to_string(i + 1));
        marker->setPosition(x, y);
        _bars->addChild(marker);
    }
    writeValueLabels(largest);
}

// A largest value of 33 gives 33, 27, 22, 17 and 11, cut from 33, 27.72, 22.44, 17.16 and 11.88.
void StateEstadistica::writeValueLabels(std::int32_t largest) {
    for (int i = 0; i < VALUE_LABELS; ++i) {
        // Cut toward zero, as the labels show whole numbers only.
        const auto value = static_cast<std::int64_t>(largest * VALUE_SHARES[i]);
        _tfValue[i].setText(std::to_string(value));
    }
}

std::int32_t StateEstadistica::valueOf(const ReporteEntry& entry) {
    return Int32Clamp::fromDouble(entry.count);
}

void StateEstadistica::write(const std::shared_ptr<platform::TextField>& field, const std::string& text) {
    if (field)
        field->setText(text);
}

void StateEstadistica::onButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_UP || _asking)
        return;
    if (button == _btnVolver.get() && _gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenuEstadisticas>());
    if (button == _btnAnadirPeso.get() && _serie.addsWeighIn) {
        // This field is never put on the screen; it only carries the answer from the dialog to
        // saveWeighIn(). A new one for each request starts without the previous text.
        _pesoNuevo = std::make_shared<platform::TextField>();
        InputTextDialog::getInstance().openDialog(_pesoNuevo, StateForm::PESO_DIALOG_TITLE,
                                                  StateForm::PESO_DIALOG_RESTRICT,
                                                  StateForm::PESO_DIALOG_MAX_CHARS, {}, FieldCheck::weight());
        _asking = true;
    }
}

// The dialog has no callback: it closes when its answer is saved, which the tick notices.
void StateEstadistica::update() {
    if (_asking && !InputTextDialog::getInstance().isVisible()) {
        // Cleared before saving, because saving can leave this state, and destroy() hides the
        // shared dialog as long as the flag is set.
        _asking = false;
        saveWeighIn();
    }
}

void StateEstadistica::saveWeighIn() {
    const auto peso = NumberText::read(_pesoNuevo ? _pesoNuevo->text() : "");
    // A refused text keeps the chart open, and the button can be used again.
    if (!peso) {
        write(_tfNota, BAD_PESO);
        return;
    }
    // The weigh-in is stored ahead of the achievement check, so that the check runs on the new
    // data. The toast names the weight in the form it is filed in, which need not be the typed
    // one.
    LocalStorage::getInstance().anotarPeso(*peso);
    LogrosCkecker::getInstance().checkLogros();
    Toast::getInstance().show(SaveNotice::peso(RegistroPeso::toFiledWeight(*peso)));
    if (_gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateEstadisticaPeso>());
}

void StateEstadistica::destroy() {
    // The dialog is shared by the screens and would otherwise stay open over the next one, with
    // nobody left to read its answer.
    if (_asking)
        InputTextDialog::getInstance().hide();
    _asking = false;
    _parts.release();
    Q3VX_AbstractState::destroy();
}
