#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/storage/HistorialLectura.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"

// The rows of the history screen inside its list clip, in the order of HistorialLectura, each day
// under a header (A_HistorialDia: "HOY" or "14 MAR 2026"), each entry a row (A_HistorialFila) with
// its value, its detail and the buttons "btnCorregir" and "btnBorrar". Rows are named
// "serie<id>" and "peso<id>" for the scenario driver.
//
// The list stands for the whole history, laid out from its first entry at 0 down, but only the
// entries near the part in view are built: follow() reads the next few from the store as the view
// nears either end of what is built, and drops those far outside it, so the rows held and the
// work of a frame stay the same however long the history is. An entry keeps its place while it is
// built: reading on and dropping move nothing, so a drag or a throw goes on undisturbed. An empty
// shape at 0 keeps the list's bounds starting at the top of the history while that is not built.
class HistorialLista {
public:
    using Item = HistorialLectura::Entrada;
    static constexpr double DAY_HEIGHT = 56;
    static constexpr double ROW_HEIGHT = 108;  // a row of 96 and the gap under it
    static constexpr std::int64_t CHUNK = 8;   // entries read from the store at a time

    // Called with "corregir" or "borrar" and the entry.
    using Action = std::function<void(const std::string& action, const Item& item)>;

    // `viewHeight`: the height of the window the list is seen through.
    HistorialLista(std::shared_ptr<platform::Clip> container, double viewHeight, Action action);
    ~HistorialLista();
    HistorialLista(const HistorialLista&) = delete;
    HistorialLista& operator=(const HistorialLista&) = delete;

    // Builds the first entries afresh.
    void showStart();
    // Builds the last entries afresh, placed where the whole history ends (its height is counted
    // in the store: the entries and the days).
    void showEnd();
    // Builds what lies from `top` (in the list's coordinates) to a window's height below it and a
    // window's height either side, and drops what lies beyond two.
    void follow(double top);
    // Reads the built entries afresh after a change, the ones above the first built keeping their
    // place; follow() then builds on.
    void reload();

    bool empty() const { return _entries.empty(); }
    // Whether the first (last) entry of the history is built.
    bool atStart() const { return _atStart; }
    bool atEnd() const { return _atEnd; }
    std::size_t builtEntries() const { return _entries.size(); }
    // Where the built entries begin and end.
    double builtTop() const;
    double builtBottom() const;

    // "HOY" for today, "14 MAR 2026" for another date, the text itself when it is no date.
    static std::string dayLabel(const std::string& fecha);
    // "30 REPETICIONES" / "1 REPETICIÓN"; "72 KG".
    static std::string valueText(const Item& item);

private:
    // A built entry: its header (when it is the first of its day) and its row, from `y` down.
    struct Entry {
        Item item;
        bool header = false;
        double y = 0;
        std::shared_ptr<platform::Clip> day;
        std::shared_ptr<platform::Clip> row;
        std::vector<std::shared_ptr<Q3VX_GenericButton>> buttons;
        double height() const { return (header ? DAY_HEIGHT : 0) + ROW_HEIGHT; }
    };

    void clear();
    // Adds entries after the last built one (`read` nearest first; `previous` the entry before the
    // first of them, if any), from `y` down.
    void append(const std::vector<Item>& read, const Item* previous, double y);
    // Adds entries before the first built one (`read` nearest first), the last of them ending at
    // `bottom`. With `more`, one entry past those added was read to tell the first one's header.
    void prepend(std::vector<Item> read, bool more, double bottom);
    bool readOn();
    bool readBack();
    void build(Entry& entry);
    void addButtons(Entry& entry);
    void drop(Entry& entry);

    std::shared_ptr<platform::Clip> _container;
    double _viewHeight;
    Action _action;
    std::shared_ptr<platform::Shape> _origin;
    std::deque<Entry> _entries;
    bool _atStart = false;
    bool _atEnd = false;
};
