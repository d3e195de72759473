/*
 * Shows the stored series and weigh-ins as a scrolling list whose entries can be corrected,
 * deleted and, for a while, restored. Row actions arrive in onEntry(), the other buttons in
 * onButton(), and a successful change to the store ends in changed(), which reloads the list. A
 * correction is a chain of dialogs that update() advances by one answer at a time. Drag, wheel and
 * keys move the list clip behind its mask, and HistorialLista builds rows as the window nears
 * them, so follow() runs before the scroll range is used.
 */
#include "app/states/StateHistorial.h"

#include <algorithm>
#include <limits>

#include "app/logros/LogrosCkecker.h"
#include "app/states/StateEntrenarManual.h"
#include "app/states/StateForm.h"
#include "app/states/StateMenuEstadisticas.h"
#include "app/ui/InputTextDialog.h"
#include "app/ui/SubMenu.h"
#include "app/utils/FieldCheck.h"
#include "app/utils/NumberText.h"
#include "app/utils/ScreenTransition.h"
#include "app/utils/storage/LocalStorage.h"
#include "framework/core/Q3VX_AbstractGameLoop.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/display/DisplayRoot.h"

namespace {

constexpr const char* SYMBOL = "A_Historial";
constexpr const char* ORIGIN = "StateHistorial::create";

std::string digits(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// This one off-screen field serves each question of a correction in turn; ask() fills it and
// update() copies the answer out.
StateHistorial::StateHistorial(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : Q3VX_AbstractState(std::move(params)), _answer(std::make_shared<platform::TextField>()) {}

void StateHistorial::create() {
    const auto artwork = _parts.addArtwork(SYMBOL, ORIGIN);
    findParts(artwork);
    auto callback = [this](const std::string& kind, Q3VX_GenericButton* button) {
        if (kind == Q3VX_GenericButton::MOUSE_UP)
            onButton(button->id());
    };
    _parts.addButton(artwork, "btnVolver", "volver", callback, ORIGIN);
    _btnDeshacer = _parts.addButton(_mcAviso, "btnDeshacer", "deshacer", callback, ORIGIN);
    _parts.addButton(_mcConfirmar, "btnSi", "si", callback, ORIGIN);
    _parts.addButton(_mcConfirmar, "btnNo", "no", callback, ORIGIN);
    if (_mcConfirmar)
        _parts.keepFocusWithin(_mcConfirmar);
    // A clip of its own replaces a missing list, so the code after this point uses _mcLista
    // without null checks.
    if (!_mcLista)
        _mcLista = std::make_shared<platform::Clip>();
    _lista = std::make_unique<HistorialLista>(
        _mcLista, viewHeight(),
        [this](const std::string& action, const HistorialLista::Item& item) { onEntry(action, item); });
    // The list starts with its top at the top of the window, the position from which viewTop()
    // counts 0.
    _mcLista->setY(_mcMascara ? _mcMascara->y() : _mcLista->y());
    platform::DragScroll::Settings settings;
    settings.axis = platform::DragScroll::Axis::VERTICAL;
    settings.boundsWidth = _mcMascara ? _mcMascara->width() : VIEW_WIDTH;
    settings.boundsHeight = viewHeight();
    _scroll = std::make_unique<platform::DragScroll>(_mcLista, settings);
    _lista->showStart();
    refresh();
    // The listeners come after the list and the scroller, which their handlers use.
    listen(artwork);
    SubMenu::getInstance().showBanners();
    ScreenTransition::getInstance().animateScreen();
}

void StateHistorial::findParts(const std::shared_ptr<platform::Clip>& artwork) {
    _mcLista = ScreenParts::child<platform::Clip>(artwork, "mcLista", ORIGIN);
    _mcMascara = ScreenParts::child<platform::DisplayObject>(artwork, "mcMascara", ORIGIN);
    _tfVacio = ScreenParts::child<platform::TextField>(artwork, "tfVacio", ORIGIN);
    _mcAviso = ScreenParts::child<platform::Clip>(artwork, "mcAviso", ORIGIN);
    _tfAviso = ScreenParts::child<platform::TextField>(_mcAviso, "tfAviso", ORIGIN);
    _mcConfirmar = ScreenParts::child<platform::Clip>(artwork, "mcConfirmar", ORIGIN);
    if (_mcLista && _mcMascara)
        _mcLista->setMask(_mcMascara);
}

// The returned handles are kept in _listening because a listener lasts only as long as its handle.
// The wheel is heard on the artwork, the other events on the stage root; without a stage only the
// wheel and the buttons work.
void StateHistorial::listen(const std::shared_ptr<platform::Clip>& artwork) {
    auto pointer = [](platform::Event& event) { return dynamic_cast<platform::PointerEvent*>(&event); };
    _listening.push_back(
        artwork->listen(platform::EventType::MOUSE_WHEEL, [this, pointer](platform::Event& event) {
            if (auto* p = pointer(event))
                scrollBy(p->delta * WHEEL_STEP);
        }));
    platform::DisplayRoot* root = Q3VX_Stage::getInstance().realStage();
    if (!root)
        return;
    // In the capture phase, so that a drag may start on a row's button.
    _listening.push_back(root->listen(
        platform::EventType::MOUSE_DOWN,
        [this, pointer](platform::Event& event) {
            auto* p = pointer(event);
            if (p && startsDrag(*p)) {
                _scroll->startDrag(p->stageX, p->stageY);
                _dragging = true;
                // Cleared at the press and not at the release: the row's button reports the
                // release after the capture handler below has run, and onEntry() must still see
                // that the finger had moved.
                _dragMoved = false;
            }
        },
        true));
    // Ahead of the buttons: a release that ends a drag is no tap on the row under the finger.
    _listening.push_back(root->listen(
        platform::EventType::MOUSE_MOVE,
        [this, pointer](platform::Event& event) {
            if (auto* p = pointer(event); p && _dragging) {
                _scroll->continueDrag(p->stageX, p->stageY);
                // Once set, the flag stays for the rest of the drag, so a finger that returns to
                // its starting point still does not tap a row.
                _dragMoved = _dragMoved || _scroll->isMoving();
            }
        },
        true));
    _listening.push_back(root->listen(
        platform::EventType::MOUSE_UP,
        [this](platform::Event&) {
            if (_dragging)
                _scroll->release();
            _dragging = false;
        },
        true));
    _listening.push_back(root->listen(platform::EventType::KEY_DOWN, [this](platform::Event& event) {
        if (auto* key = dynamic_cast<platform::KeyEvent*>(&event))
            onKey(key->keyCode);
    }));
}

double StateHistorial::viewHeight() const {
    return _mcMascara ? _mcMascara->height() : VIEW_HEIGHT;
}

// The list's coordinate at the top of the window.
double StateHistorial::viewTop() const {
    // With maxY() at 100 and the list at -250, the window begins 350 units down the list.
    return _scroll ? _scroll->maxY() - _mcLista->y() : 0;
}

// Builds what the window shows, keeps the list inside its range (it shrinks when an entry at the
// end is deleted) and tells when there is nothing to show.
void StateHistorial::refresh() {
    // Rows are built first, because the range used for the clamp depends on what the list holds.
    _lista->follow(viewTop());
    // While a finger holds the list or a throw is running the scroller owns the position, and a
    // clamp here would work against it.
    if (!_scroll->isTouched() && !_scroll->isThrowing())
        _mcLista->setY(std::clamp(_mcLista->y(), _scroll->minY(), _scroll->maxY()));
    if (_tfVacio)
        _tfVacio->setText(_lista->empty() ? EMPTY_TEXT : "");
}

// A press inside the list's window starts a drag: on a row or its buttons, or on what lets the
// press through to the screen's background (a row's background, a day's header, the gaps); not
// on the notice bar or the side menu over the window, and not while a question is open.
bool StateHistorial::startsDrag(const platform::PointerEvent& press) const {
    const auto* target = dynamic_cast<const platform::DisplayObject*>(press.target());
    const auto* below = dynamic_cast<const platform::DisplayContainer*>(target);
    // The second test runs the other way round: a press that nothing in the screen takes is
    // reported by a container around the artwork, so that container is asked whether it holds the
    // artwork.
    const bool onList = target && (_mcLista->contains(target) || (below && below->contains(artwork().get())));
    // The mask only hides rows outside the window; the hit test keeps a press out there from
    // starting a drag.
    return onList && canScroll() && (!_mcMascara || _mcMascara->hitTestPoint(press.stageX, press.stageY));
}

// Not while a question is open over the list.
bool StateHistorial::canScroll() const {
    return _scroll && !_asking && !(_mcConfirmar && _mcConfirmar->visible());
}

// Positive units move the list down, back toward its start: from a window top of 350, 80 units
// lead to 270.
void StateHistorial::scrollBy(double units) {
    if (!canScroll())
        return;
    // A throw still running would go on moving the list after the jump.
    _scroll->stop();
    // What the move brings into view is built first, so that the range reaches it.
    _lista->follow(viewTop() - units);
    // The clamp shortens a step that would pass either end, so a page down near the end stops
    // exactly at minY().
    _mcLista->setY(std::clamp(_mcLista->y() + units, _scroll->minY(), _scroll->maxY()));
    refresh();
}

void StateHistorial::scrollToEnd(bool last) {
    if (!canScroll())
        return;
    _scroll->stop();
    // The rows of the wanted end are put in place first, as minY() and maxY() are read afterwards
    // and must fit them.
    if (last && !_lista->atEnd())
        _lista->showEnd();
    else if (!last && !_lista->atStart())
        _lista->showStart();
    _mcLista->setY(last ? _scroll->minY() : _scroll->maxY());
    refresh();
}

void StateHistorial::onKey(unsigned keyCode) {
    // A page is the full height of the window, so nothing seen before a page key remains in view
    // after it, except where an end shortens the step.
    const double page = viewHeight();
    switch (keyCode) {
        case Q3VX_KeyCodes::KEY_UP:
            return scrollBy(WHEEL_STEP);
        case Q3VX_KeyCodes::KEY_DOWN:
            return scrollBy(-WHEEL_STEP);
        case Q3VX_KeyCodes::KEY_PGUP:
            return scrollBy(page);
        case Q3VX_KeyCodes::KEY_PGDOWN:
            return scrollBy(-page);
        case Q3VX_KeyCodes::KEY_HOME:
            return scrollToEnd(false);
        case Q3VX_KeyCodes::KEY_END:
            return scrollToEnd(true);
        default:
            return;
    }
}

// "no" only closes the question. The entry remembered for deletion stays in _toDelete, but nothing
// uses it until confirmDelete() replaces it.
void StateHistorial::onButton(const std::string& id) {
    if (id == "volver" && _gameLoop)
        _gameLoop->changeState(Q3VX_StateClass::of<StateMenuEstadisticas>());
    else if (id == "deshacer")
        undo();
    else if (id == "si")
        deleteConfirmed();
    else if (id == "no" && _mcConfirmar)
        _mcConfirmar->setVisible(false);
}

// Row buttons are ignored when the release ended a drag, and while a dialog or the delete question
// is open, so that _editing and _toDelete do not change under an unanswered question.
void StateHistorial::onEntry(const std::string& action, const HistorialLista::Item& item) {
    if (_dragMoved || _asking || (_mcConfirmar && _mcConfirmar->visible()))
        return;
    if (action == "corregir")
        startCorrection(item);
    else if (action == "borrar")
        confirmDelete(item);
}

// The order of the questions is a contract with finishCorrection(), which reads the answers by
// index: repetitions, hours, minutes, seconds, or the weight alone.
void StateHistorial::startCorrection(const HistorialLista::Item& item) {
    using Manual = StateEntrenarManual;
    _editing = item;
    _answers.clear();
    if (item.esSerie) {
        // A duration of 3725 seconds is offered as 1, 2 and 5: 3725 / 3600 is 1, 3725 / 60 is 62
        // and leaves 2 after whole hours, and 3725 % 60 is 5.
        const std::int64_t t = item.serie.tiempo;
        _questions = {
            {Manual::REPETICIONES_TITLE, Manual::DIALOG_RESTRICT, Manual::REPETICIONES_MAX_CHARS,
             digits(item.serie.repeticiones), Manual::repeticionesCheck()},
            {Manual::HORAS_TITLE, Manual::DIALOG_RESTRICT, Manual::TIME_MAX_CHARS, digits(t / 3600)},
            {Manual::MINUTOS_TITLE, Manual::DIALOG_RESTRICT, Manual::TIME_MAX_CHARS, digits(t / 60 % 60)},
            {Manual::SEGUNDOS_TITLE, Manual::DIALOG_RESTRICT, Manual::TIME_MAX_CHARS, digits(t % 60)}};
    } else {
        _questions = {{StateForm::PESO_DIALOG_TITLE, StateForm::PESO_DIALOG_RESTRICT,
                       StateForm::PESO_DIALOG_MAX_CHARS, digits(item.peso.peso), FieldCheck::weight()}};
    }
    ask();
}

// The number of answers so far is the index of the next question, so this may only be called while
// there are fewer answers than questions.
void StateHistorial::ask() {
    const Question& question = _questions[_answers.size()];
    // The stored value is offered as the starting text, so a part that is right needs only to be
    // confirmed.
    _answer->setText(question.initial);
    InputTextDialog::getInstance().openDialog(_answer, question.title, question.allowed, question.maxChars,
                                              {}, question.check);
    _asking = true;
}

// The dialog has no callback: it closes when its answer is saved, which the tick notices.
void StateHistorial::update() {
    // A drag or a throw moves the list between ticks; the rows it brings near are built here.
    if (_lista && _scroll)
        _lista->follow(viewTop());
    if (!_asking || InputTextDialog::getInstance().isVisible())
        return;
    // The text is copied now, since the next question overwrites the field. A series has four
    // questions: the first three answers each open another dialog, and the fourth goes on to
    // finishCorrection().
    _answers.push_back(_answer->text());
    if (_answers.size() < _questions.size())
        return ask();
    _asking = false;
    finishCorrection();
}

void StateHistorial::finishCorrection() {
    LocalStorage& storage = LocalStorage::getInstance();
    if (_editing.esSerie) {
        const std::int32_t repeticiones = StateEntrenarManual::fieldValue(_answers[0]);
        // fieldValue() gives 0 for an empty text or one that is not all digits too, so these are
        // refused here along with a typed 0, and the stored series stays as it was.
        if (repeticiones == 0)
            return notice(BAD_REPETICIONES, false, MESSAGE_MS);
        // Counted in 64 bits, because an hours value near the 32-bit limit would overflow when
        // multiplied. Answers 1, 2 and 5 give (60 + 2) * 60 + 5 = 3725; minutes and seconds above
        // 59 simply add up.
        const std::int64_t seconds = (std::int64_t(StateEntrenarManual::fieldValue(_answers[1])) * 60 +
                                      StateEntrenarManual::fieldValue(_answers[2])) *
                                         60 +
                                     StateEntrenarManual::fieldValue(_answers[3]);
        // The stored duration has 32 bits, so a larger sum becomes the largest value instead of
        // wrapping round.
        const auto tiempo =
            std::int32_t(std::min<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
        if (storage.corregirSerie(_editing.serie.id, repeticiones, tiempo))
            changed();
        return notice("SERIE CORREGIDA", false, MESSAGE_MS);
    }
    const auto peso = NumberText::read(_answers[0]);
    if (!peso)
        return notice(BAD_PESO, false, MESSAGE_MS);
    // The list is reloaded only if the store reports a change.
    if (storage.corregirPeso(_editing.peso.id, *peso))
        changed();
    notice("PESO CORREGIDO", false, MESSAGE_MS);
}

void StateHistorial::confirmDelete(const HistorialLista::Item& item) {
    _toDelete = item;
    // Artwork without the question box leaves nothing to ask with, so the entry is deleted at
    // once.
    if (!_mcConfirmar)
        return deleteConfirmed();
    if (auto question = ScreenParts::child<platform::TextField>(_mcConfirmar, "tfPregunta", ORIGIN))
        question->setText(item.esSerie ? CONFIRM_SERIE : CONFIRM_PESO);
    if (auto detail = ScreenParts::child<platform::TextField>(_mcConfirmar, "tfDetalle", ORIGIN))
        detail->setText(HistorialLista::valueText(item) + " · " + HistorialLista::dayLabel(item.fecha()));
    _mcConfirmar->setVisible(true);
}

// The question closes before the store is asked, so it does not stay open when the deletion fails.
// A failure leaves the list, the notice and an earlier offer to undo untouched.
void StateHistorial::deleteConfirmed() {
    if (_mcConfirmar)
        _mcConfirmar->setVisible(false);
    LocalStorage& storage = LocalStorage::getInstance();
    const bool done =
        _toDelete.esSerie ? storage.borrarSerie(_toDelete.serie.id) : storage.borrarPeso(_toDelete.peso.id);
    if (!done)
        return;
    // Kept apart from _toDelete, so that asking about another entry while the notice is up does
    // not change what undo() restores.
    _deleted = _toDelete;
    _canUndo = true;
    changed();
    notice(_deleted.esSerie ? "SERIE BORRADA" : "PESO BORRADO", true, UNDO_MS);
}

void StateHistorial::undo() {
    if (!_canUndo)
        return;
    // Withdrawn before the store is called, so a second tap cannot restore the entry twice.
    _canUndo = false;
    LocalStorage& storage = LocalStorage::getInstance();
    // The whole record is handed back, not just its id, because the store has already deleted the
    // entry.
    if (_deleted.esSerie ? storage.restaurarSerie(_deleted.serie) : storage.restaurarPeso(_deleted.peso))
        changed();
    hideNotice();
}

// The store has made the latest weigh-in left the current weight with the change itself.
void StateHistorial::changed() {
    LogrosCkecker::getInstance().checkLogros();
    // The reload comes before refresh(), which places the list and shows or clears the empty text
    // according to the new entries.
    _lista->reload();
    refresh();
}

void StateHistorial::notice(const std::string& text, bool withUndo, std::int64_t forMs) {
    if (!_mcAviso)
        return;
    if (_tfAviso)
        _tfAviso->setText(text);
    if (_btnDeshacer)
        withUndo ? _btnDeshacer->show() : _btnDeshacer->hide();
    // A later notice without undo withdraws the offer of an earlier deletion, as both share one
    // bar and one button.
    _canUndo = withUndo;
    _mcAviso->setVisible(true);
    // The new handle replaces the old one and so ends its timer; otherwise the time left from an
    // earlier notice would hide this one too soon.
    _noticeTimer = platform::Scheduler::instance().after(forMs, [this] { hideNotice(); });
}

// Hiding the bar also ends the offer to undo, whether the time has run out or the entry has been
// restored.
void StateHistorial::hideNotice() {
    _canUndo = false;
    if (_mcAviso)
        _mcAviso->setVisible(false);
}

void StateHistorial::destroy() {
    if (_asking)
        InputTextDialog::getInstance().hide();
    _asking = false;
    // The deletion on offer to undo is on disk already: leaving makes it final.
    _canUndo = false;
    // Dropping the handles ends the listeners and the notice's timer.
    _listening.clear();
    _noticeTimer.end();
    // The scroller and the list go after the listeners that call them and before the artwork they
    // work on is released.
    _scroll.reset();
    _lista.reset();
    _parts.release();
    Q3VX_AbstractState::destroy();
}
