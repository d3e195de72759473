#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/storage/RegistroPeso.h"
#include "app/utils/storage/RegistroSerie.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "platform/display/Clip.h"

// The rows of the history screen inside its list clip: the series and weigh-ins of the store, the
// latest day first and, within a day, the last saved first, each day under a header
// (A_HistorialDia: "HOY" or "14 MAR 2026"), each entry a row (A_HistorialFila) with its value, its
// detail and the buttons "btnCorregir" and "btnBorrar". Rows are named "serie<id>" and "peso<id>"
// for the scenario driver. At most PAGE series and PAGE weigh-ins are read: the most recent ones.
class HistorialLista {
public:
    static constexpr std::int64_t PAGE = 200;
    static constexpr double DAY_HEIGHT = 56;
    static constexpr double ROW_HEIGHT = 108;  // a row of 96 and the gap under it

    // One entry of the list: a series or a weigh-in.
    struct Item {
        bool esSerie = true;
        RegistroSerie serie;
        RegistroPeso peso;
        const std::string& fecha() const { return esSerie ? serie.fecha : peso.fecha; }
    };
    // Called with "corregir" or "borrar" and the entry.
    using Action = std::function<void(const std::string& action, const Item& item)>;

    HistorialLista(std::shared_ptr<platform::Clip> container, Action action);
    ~HistorialLista();
    HistorialLista(const HistorialLista&) = delete;
    HistorialLista& operator=(const HistorialLista&) = delete;

    // Reads the store and builds the rows afresh.
    void rebuild();
    bool empty() const { return _items.empty(); }
    double contentHeight() const { return _height; }

    // The entries, in the order shown (both kinds merged by date).
    static std::vector<Item> read();
    // "HOY" for today, "14 MAR 2026" for another date, the text itself when it is no date.
    static std::string dayLabel(const std::string& fecha);
    // "30 REPETICIONES" / "1 REPETICIÓN"; "72 KG".
    static std::string valueText(const Item& item);

private:
    void clear();
    void addDay(const std::string& fecha);
    void addRow(const Item& item);

    std::shared_ptr<platform::Clip> _container;
    Action _action;
    std::vector<Item> _items;
    std::vector<std::shared_ptr<Q3VX_GenericButton>> _buttons;
    double _height = 0;
};
