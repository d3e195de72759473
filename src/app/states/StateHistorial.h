#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/states/ScreenParts.h"
#include "app/ui/HistorialLista.h"
#include "framework/core/Q3VX_AbstractState.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scroll/DragScroll.h"
#include "platform/time/Scheduler.h"
#include "platform/util/Subscription.h"

// The history (A_Historial, "HISTORIAL"): every series and weigh-in, the latest day first, in a
// list (HistorialLista) that scrolls by drag, wheel and keys (up and down by a row, page up and
// down by a window, home and end).
//
// "Corregir" asks through the text dialog, with the rules of the manual log: a series its
// repetitions, hours, minutes and seconds (digits; no repetitions stores nothing), a weigh-in its
// weight (as the registration reads it). "Borrar" asks "¿BORRAR ESTA SERIE?" (or "ESTE PESO");
// once confirmed the entry is deleted and the notice bar offers "DESHACER" for UNDO_MS, which puts
// it back where it was. The deletion is written to the store when it is confirmed, and the undo
// writes the entry back in one transaction, so a quit or a crash at any moment leaves it either
// deleted or back, never half of it; leaving the screen makes the deletion final (the offer ends
// with the screen, and no other screen could put the entry back). Every change runs the achievement check (an
// unlock alerts once, as always) and a change of the weigh-ins makes the latest one the current weight. A bad
// answer shows a message in the notice bar and stores nothing. "volver" leads to the statistics menu.
class StateHistorial : public Q3VX_AbstractState {
public:
    static constexpr std::int64_t UNDO_MS = 5000;
    static constexpr std::int64_t MESSAGE_MS = 3000;
    static constexpr double WHEEL_STEP = HistorialLista::ROW_HEIGHT;
    // The list's window when the artwork has no mask.
    static constexpr double VIEW_WIDTH = 560;
    static constexpr double VIEW_HEIGHT = 690;
    static constexpr const char* CONFIRM_SERIE = "¿BORRAR ESTA SERIE?";
    static constexpr const char* CONFIRM_PESO = "¿BORRAR ESTE PESO?";
    static constexpr const char* EMPTY_TEXT = "Aún no hay series ni pesos guardados";
    static constexpr const char* BAD_REPETICIONES = "SIN REPETICIONES: NADA CAMBIA";
    static constexpr const char* BAD_PESO = "PESO NO VÁLIDO: NADA CAMBIA";

    explicit StateHistorial(std::shared_ptr<Q3VX_AbstractStateParameters> params);

    void update() override;
    void destroy() override;

    // For tests and the scenario driver.
    const std::shared_ptr<platform::Clip>& artwork() const { return _parts.artwork(); }
    const std::shared_ptr<platform::Clip>& list() const { return _mcLista; }

protected:
    void create() override;

private:
    // One question of a correction: the dialog's title, pattern, length and first text.
    struct Question {
        const char* title;
        const char* allowed;
        int maxChars;
        std::string initial;
        InputTextDialog::Check check = {};
    };

    void findParts(const std::shared_ptr<platform::Clip>& artwork);
    void listen(const std::shared_ptr<platform::Clip>& artwork);
    void onButton(const std::string& id);
    void onEntry(const std::string& action, const HistorialLista::Item& item);
    void startCorrection(const HistorialLista::Item& item);
    void ask();
    void finishCorrection();
    void confirmDelete(const HistorialLista::Item& item);
    void deleteConfirmed();
    void undo();
    void changed();
    void refresh();
    void notice(const std::string& text, bool withUndo, std::int64_t forMs);
    void hideNotice();
    double viewHeight() const;
    double viewTop() const;
    bool canScroll() const;
    bool startsDrag(const platform::PointerEvent& press) const;
    void scrollBy(double units);
    // To the first entry, or with `last` to the last one.
    void scrollToEnd(bool last);
    void onKey(unsigned keyCode);

    ScreenParts _parts;
    std::shared_ptr<platform::Clip> _mcLista;
    std::shared_ptr<platform::DisplayObject> _mcMascara;
    std::shared_ptr<platform::TextField> _tfVacio;
    std::shared_ptr<platform::Clip> _mcAviso;
    std::shared_ptr<platform::TextField> _tfAviso;
    std::shared_ptr<Q3VX_GenericButton> _btnDeshacer;
    std::shared_ptr<platform::Clip> _mcConfirmar;
    std::unique_ptr<HistorialLista> _lista;
    std::unique_ptr<platform::DragScroll> _scroll;
    std::vector<platform::Subscription> _listening;
    bool _dragging = false;
    bool _dragMoved = false;

    // The correction under way: the entry, its questions and the answers so far.
    std::shared_ptr<platform::TextField> _answer;
    HistorialLista::Item _editing;
    std::vector<Question> _questions;
    std::vector<std::string> _answers;
    bool _asking = false;

    HistorialLista::Item _toDelete;  // waiting for the confirmation
    HistorialLista::Item _deleted;   // what "DESHACER" puts back
    bool _canUndo = false;
    platform::Subscription _noticeTimer;
};
