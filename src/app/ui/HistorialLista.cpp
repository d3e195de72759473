/*
 * Draws a long history as a scrolling list while keeping clips just for the entries near the view.
 * Items are read in chunks from HistorialLectura; append() lays them downwards from a known top,
 * prepend() upwards from a known bottom, and both create the clips through build(). follow() is
 * the driver while scrolling: it reads until the surroundings of the view are covered and drops
 * what lies far away. _atStart and _atEnd tell whether the built stretch touches the ends of the
 * history, and so whether reading further can bring anything.
 */
#include "app/ui/HistorialLista.h"

#include <array>
#include <optional>

#include "app/ui/MissingArtwork.h"
#include "app/utils/DateUtils.h"
#include "app/utils/ElapsedTime.h"
#include "app/utils/FittedText.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/TextField.h"
#include "platform/time/LocalDate.h"

namespace {

constexpr const char* DAY_SYMBOL = "A_HistorialDia";
constexpr const char* ROW_SYMBOL = "A_HistorialFila";
constexpr const char* ORIGIN = "HistorialLista::build";
constexpr std::array<const char*, 12> MONTHS = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN",
                                                "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};

// A count or a time longer than the artwork made room for is drawn smaller, never over a button.
void write(const std::shared_ptr<platform::DisplayContainer>& parent, const char* name,
           const std::string& text) {
    FittedText(MissingArtwork::child<platform::TextField>(parent, name, ORIGIN)).setText(text);
}

// An item without a predecessor opens a day, so the very first entry of the history gets a
// heading.
bool startsDay(const HistorialLista::Item& item, const HistorialLista::Item* previous) {
    return !previous || previous->fecha() != item.fecha();
}

}  // namespace

HistorialLista::HistorialLista(std::shared_ptr<platform::Clip> container, double viewHeight, Action action)
    : _container(std::move(container)),
      _viewHeight(viewHeight),
      _action(std::move(action)),
      _origin(std::make_shared<platform::Shape>()) {
    // Invisible, but counted in the bounds the list scrolls over.
    _origin->graphics().beginFill(0, 0);
    // This square at the top pins the bounds to y = 0 even when the built entries begin much
    // further down, as after showEnd().
    _origin->graphics().drawRect(0, 0, 1, 1);
    _origin->graphics().endFill();
    _origin->setVisible(false);
    _origin->setMouseEnabled(false);
}

HistorialLista::~HistorialLista() {
    clear();
    // clear() puts _origin back when it has no parent, so it has to be taken out afterwards.
    if (_container)
        _container->removeChild(_origin.get());
}

std::string HistorialLista::dayLabel(const std::string& fecha) {
    const auto date = DateUtils::parseDate(fecha);
    // Text that does not parse as a date is shown as it stands.
    if (!date)
        return fecha;
    if (*date == platform::LocalDate::today())
        return "HOY";
    // Months count from 1 and the array from 0, so month 3 takes MONTHS[2], "MAR".
    return std::to_string(date->day()) + " " + MONTHS[date->month() - 1] + " " + std::to_string(date->year());
}

std::string HistorialLista::valueText(const Item& item) {
    if (!item.esSerie)
        return std::to_string(item.peso.peso) + " KG";
    const std::int32_t n = item.serie.repeticiones;
    // The singular is for exactly 1; both 0 and 12 read "REPETICIONES".
    return std::to_string(n) + (n == 1 ? " REPETICIÓN" : " REPETICIONES");
}

double HistorialLista::builtTop() const {
    return _entries.empty() ? 0 : _entries.front().y;
}

double HistorialLista::builtBottom() const {
    return _entries.empty() ? 0 : _entries.back().y + _entries.back().height();
}

void HistorialLista::clear() {
    for (Entry& entry : _entries)
        drop(entry);
    _entries.clear();
    // With nothing built, neither end is known to be reached; the caller sets the flags again from
    // what it reads.
    _atStart = _atEnd = false;
    if (_container && !_origin->parent())
        _container->addChild(_origin);
}

void HistorialLista::showStart() {
    clear();
    const auto read = HistorialLectura::primeras(CHUNK);
    _atStart = true;
    // A short chunk proves that the end was reached. A history of exactly CHUNK items leaves this
    // false, and the next readOn() finds nothing and sets it.
    _atEnd = std::int64_t(read.size()) < CHUNK;
    append(read, nullptr, 0);
}

void HistorialLista::showEnd() {
    clear();
    // The full height is worked out from counts, without reading all the items: 10 items on 3 days
    // take 10 rows and 3 headings. This is the bottom edge from which the last chunk is stacked
    // upwards.
    const double height =
        double(HistorialLectura::cantidad()) * ROW_HEIGHT + double(HistorialLectura::dias()) * DAY_HEIGHT;
    // The one item beyond the chunk tells whether more lie above, and gives prepend() the
    // neighbour it needs for the heading of the topmost entry.
    auto read = HistorialLectura::ultimas(CHUNK + 1);
    const bool more = std::int64_t(read.size()) > CHUNK;
    _atEnd = true;
    _atStart = !more;
    prepend(std::move(read), more, height);
}

void HistorialLista::follow(double top) {
    // Entries are built one view beyond each edge and dropped two views beyond. With a view of 600
    // at top 2000, building covers 1400 to 3200, while dropping starts for entries ending above
    // 800 or beginning below 3800. The gap keeps small scrolls from building and dropping the same
    // rows.
    const double low = top - _viewHeight, high = top + 2 * _viewHeight;
    // An empty read makes readOn() return false, which ends the loop even if the list is shorter
    // than the range.
    while (!_atEnd && builtBottom() < high && readOn()) {
    }
    while (!_atStart && builtTop() > low && readBack()) {
    }
    // The last built entry stays, as the place the next read goes on from.
    while (_entries.size() > 1 && _entries.front().y + _entries.front().height() < low - _viewHeight) {
        drop(_entries.front());
        _entries.pop_front();
        // The start may have been built before, but its entries are gone now, so scrolling up has
        // to read them again.
        _atStart = false;
    }
    while (_entries.size() > 1 && _entries.back().y > high + _viewHeight) {
        drop(_entries.back());
        _entries.pop_back();
        _atEnd = false;
    }
}

void HistorialLista::reload() {
    if (_entries.empty())
        return showStart();
    const Item first = _entries.front().item;
    // Kept before clear() empties the entries, so that the rebuilt stretch begins at the same
    // height and the view does not jump.
    const double y = _entries.front().y;
    // The entry before the first built one is unchanged, and the first one began where it ends.
    const auto before = HistorialLectura::previas(first, 1);
    if (before.empty())
        return showStart();
    clear();
    const auto read = HistorialLectura::siguientes(before.front(), CHUNK);
    // Nothing follows the anchor any more, so the list now ends above the old position and its
    // last entries are shown instead.
    if (read.empty())
        return showEnd();
    _atEnd = std::int64_t(read.size()) < CHUNK;
    // Passing the anchor as the predecessor decides whether the first rebuilt entry needs a
    // heading. Only one chunk is built here; follow() fills in the rest.
    append(read, &before.front(), y);
}

bool HistorialLista::readOn() {
    if (_entries.empty())
        return false;
    const Item last = _entries.back().item;
    const auto read = HistorialLectura::siguientes(last, CHUNK);
    _atEnd = std::int64_t(read.size()) < CHUNK;
    append(read, &last, builtBottom());
    return !read.empty();
}

bool HistorialLista::readBack() {
    if (_entries.empty())
        return false;
    // Items come nearest first, going up the list. The extra one is not built now and is read
    // again by the next call.
    auto read = HistorialLectura::previas(_entries.front().item, CHUNK + 1);
    const bool more = std::int64_t(read.size()) > CHUNK;
    _atStart = !more;
    const bool any = !read.empty();
    prepend(std::move(read), more, builtTop());
    return any;
}

void HistorialLista::append(const std::vector<Item>& read, const Item* previous, double y) {
    for (const Item& item : read) {
        Entry& entry = _entries.emplace_back();
        entry.item = item;
        // The heading is decided before the height is used, because it makes the entry taller and
        // pushes the next one down.
        entry.header = startsDay(item, previous);
        entry.y = y;
        y += entry.height();
        build(entry);
        // The pointer is used after the next emplace_back(), so _entries must be a container that
        // keeps references valid when it grows at its end.
        previous = &entry.item;
    }
}

void HistorialLista::prepend(std::vector<Item> read, bool more, double bottom) {
    std::optional<Item> beyond;
    if (more) {
        // The surplus item serves as a neighbour only. If C, B and A are read with A surplus, C is
        // compared with B and B with A; without A, B would get a heading even in the middle of a
        // day.
        beyond = read.back();
        read.pop_back();
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Item* previous = i + 1 < read.size() ? &read[i + 1] : (beyond ? &*beyond : nullptr);
        Entry& entry = _entries.emplace_front();
        entry.item = read[i];
        entry.header = startsDay(read[i], previous);
        // Each entry ends where the one below begins: with a bottom of 1000 and a height of 80 it
        // starts at 920, which becomes the bottom for the next.
        entry.y = bottom - entry.height();
        bottom = entry.y;
        build(entry);
    }
}

void HistorialLista::build(Entry& entry) {
    // Without a container the entry keeps its place and height but gets no clips.
    if (!_container)
        return;
    auto& library = platform::ArtworkLibrary::app();
    if (entry.header) {
        entry.day = library.instantiateAs<platform::Clip>(DAY_SYMBOL);
        if (entry.day) {
            write(entry.day, "tfDia", dayLabel(entry.item.fecha()));
            entry.day->setY(entry.y);
            _container->addChild(entry.day);
        } else {
            MissingArtwork::log(DAY_SYMBOL, ORIGIN);
        }
    }
    entry.row = library.instantiateAs<platform::Clip>(ROW_SYMBOL);
    if (!entry.row) {
        MissingArtwork::log(ROW_SYMBOL, ORIGIN);
        return;
    }
    const Item& item = entry.item;
    entry.row->setName((item.esSerie ? "serie" : "peso") + std::to_string(item.id()));
    // The space for the heading is left even if its clip could not be made, so the positions stay
    // in step with the entry heights.
    entry.row->setY(entry.y + (entry.header ? DAY_HEIGHT : 0));
    write(entry.row, "tfValor", valueText(item));
    write(entry.row, "tfDetalle", item.esSerie ? "Tiempo " + ElapsedTime::format(item.serie.tiempo) : "Peso");
    if (auto icon = MissingArtwork::child<platform::Clip>(entry.row, "mcIcono", ORIGIN))
        icon->gotoAndStop(item.esSerie ? "serie" : "peso");
    addButtons(entry);
    _container->addChild(entry.row);
}

void HistorialLista::addButtons(Entry& entry) {
    for (const char* action : {"corregir", "borrar"}) {
        // Builds the child's name by raising the first letter: "corregir" gives 'C' plus
        // "orregir", hence "btnCorregir". This works for ids that begin with a plain lowercase
        // letter.
        const std::string child = std::string("btn") + char(action[0] - 'a' + 'A') + (action + 1);
        auto clip = MissingArtwork::child<platform::Clip>(entry.row, child, ORIGIN);
        entry.buttons.push_back(std::make_shared<Q3VX_GenericButton>(
            action, clip, [this, item = entry.item](const std::string& kind, Q3VX_GenericButton* button) {
                if (kind == Q3VX_GenericButton::MOUSE_UP && _action)
                    _action(button->id(), item);
            }));
    }
}

// Releases the buttons and takes the clips off the container, but leaves the entry in _entries;
// the caller removes it there afterwards.
void HistorialLista::drop(Entry& entry) {
    for (const auto& button : entry.buttons)
        button->destroy();
    entry.buttons.clear();
    if (!_container)
        return;
    if (entry.day)
        _container->removeChild(entry.day.get());
    if (entry.row)
        _container->removeChild(entry.row.get());
}
