#include "app/ui/HistorialLista.h"

#include <array>

#include "app/ui/MissingArtwork.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ElapsedTime.h"
#include "app/utils/storage/LocalStorage.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/TextField.h"
#include "platform/time/LocalDate.h"

namespace {

constexpr const char* DAY_SYMBOL = "A_HistorialDia";
constexpr const char* ROW_SYMBOL = "A_HistorialFila";
constexpr const char* ORIGIN = "HistorialLista::rebuild";
constexpr std::array<const char*, 12> MONTHS = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN",
                                                "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};

void write(const std::shared_ptr<platform::DisplayContainer>& parent, const char* name,
           const std::string& text) {
    if (auto field = MissingArtwork::child<platform::TextField>(parent, name, ORIGIN))
        field->setText(text);
}

}  // namespace

HistorialLista::HistorialLista(std::shared_ptr<platform::Clip> container, Action action)
    : _container(std::move(container)), _action(std::move(action)) {}

HistorialLista::~HistorialLista() {
    clear();
}

std::vector<HistorialLista::Item> HistorialLista::read() {
    const LocalStorage& storage = LocalStorage::getInstance();
    const auto series = storage.historialSeries(PAGE, 0);
    const auto pesos = storage.historialPesos(PAGE, 0);
    // Both lists come latest date first; merged so, a day's series before its weigh-ins.
    std::vector<Item> items;
    std::size_t s = 0, p = 0;
    while (s < series.size() || p < pesos.size()) {
        const bool takeSerie = p == pesos.size() || (s < series.size() && series[s].fecha >= pesos[p].fecha);
        Item item;
        item.esSerie = takeSerie;
        if (takeSerie)
            item.serie = series[s++];
        else
            item.peso = pesos[p++];
        items.push_back(item);
    }
    return items;
}

std::string HistorialLista::dayLabel(const std::string& fecha) {
    const auto date = DateUtils::parseDate(fecha);
    if (!date)
        return fecha;
    if (*date == platform::LocalDate::today())
        return "HOY";
    return std::to_string(date->day()) + " " + MONTHS[date->month() - 1] + " " + std::to_string(date->year());
}

std::string HistorialLista::valueText(const Item& item) {
    if (!item.esSerie)
        return std::to_string(item.peso.peso) + " KG";
    const std::int32_t n = item.serie.repeticiones;
    return std::to_string(n) + (n == 1 ? " REPETICIÓN" : " REPETICIONES");
}

void HistorialLista::clear() {
    for (const auto& button : _buttons)
        button->destroy();
    _buttons.clear();
    if (_container)
        _container->removeChildren();
    _height = 0;
}

void HistorialLista::rebuild() {
    clear();
    _items = read();
    const std::string* day = nullptr;
    for (const Item& item : _items) {
        if (!day || *day != item.fecha())
            addDay(item.fecha());
        day = &item.fecha();
        addRow(item);
    }
}

void HistorialLista::addDay(const std::string& fecha) {
    auto header = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(DAY_SYMBOL);
    if (!header) {
        MissingArtwork::log(DAY_SYMBOL, ORIGIN);
        return;
    }
    write(header, "tfDia", dayLabel(fecha));
    header->setY(_height);
    _container->addChild(header);
    _height += DAY_HEIGHT;
}

void HistorialLista::addRow(const Item& item) {
    auto row = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(ROW_SYMBOL);
    if (!row || !_container) {
        MissingArtwork::log(ROW_SYMBOL, ORIGIN);
        return;
    }
    const std::int64_t id = item.esSerie ? item.serie.id : item.peso.id;
    row->setName((item.esSerie ? "serie" : "peso") + std::to_string(id));
    row->setY(_height);
    write(row, "tfValor", valueText(item));
    write(row, "tfDetalle", item.esSerie ? "Tiempo " + ElapsedTime::format(item.serie.tiempo) : "Peso");
    if (auto icon = MissingArtwork::child<platform::Clip>(row, "mcIcono", ORIGIN))
        icon->gotoAndStop(item.esSerie ? "serie" : "peso");
    for (const char* action : {"corregir", "borrar"}) {
        const std::string child = std::string("btn") + char(action[0] - 'a' + 'A') + (action + 1);
        auto clip = MissingArtwork::child<platform::Clip>(row, child, ORIGIN);
        _buttons.push_back(std::make_shared<Q3VX_GenericButton>(
            action, clip, [this, item](const std::string& kind, Q3VX_GenericButton* button) {
                if (kind == Q3VX_GenericButton::MOUSE_UP && _action)
                    _action(button->id(), item);
            }));
    }
    _container->addChild(row);
    _height += ROW_HEIGHT;
}
