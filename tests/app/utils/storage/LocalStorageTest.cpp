/*
 * Checks what the app keeps between runs: series, weigh-ins, counters, weights and achievement
 * flags, all through the LocalStorage singleton on a temporary store. A test writes through the
 * instance and reads back from it, from a fresh instance made by a restart, or from the raw store
 * to see keys and JSON. The instance has to be dropped before the raw store is opened or the
 * directory is removed. Tests that depend on the date set the clock through TempStore before they
 * ask for a report or a due weigh-in.
 */
#include "app/utils/storage/LocalStorage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <set>

#include "app/utils/DateUtils.h"
#include "app/utils/storage/TempStore.h"
#include "framework/system/debug/console/Q3VX_Console.h"

using nlohmann::json;
using platform::LocalDate;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test has a TempStore of its
    // own; loops inside one test must clear the data themselves.
    TempStore _temp;
};

TEST_F(LocalStorageTest, FirstRunStoresTenFalseFlagsAndAsksForEverything) {
    LocalStorage& storage = LocalStorage::getInstance();
    EXPECT_TRUE(storage.pedirPesoIdeal());
    EXPECT_TRUE(storage.pedirPeso());
    EXPECT_FALSE(storage.existBasicData());
    EXPECT_EQ(storage.loginMethod(), "");
    EXPECT_FALSE(storage.llegoPesoIdeal());
    EXPECT_EQ(storage.cantDias(), 0);
    EXPECT_EQ(storage.cantRutinas(), 0);
    EXPECT_EQ(storage.getLogros(), std::vector<bool>(10, false));

    // Dropping the instance first means the raw store shows what was left on disk, with no second
    // holder of it.
    LocalStorage::resetInstance();
    auto raw = _temp.openRaw();
    ASSERT_TRUE(raw.store);
    // Only the flags are written on a first run. The getters above answer with defaults for absent
    // keys and must not store those defaults.
    EXPECT_EQ(raw.store->keys(), std::vector<std::string>{"logros"});
    EXPECT_EQ(*raw.store->get("logros"), json(std::vector<bool>(10, false)));
}

// Every key is written under its name, records as objects by field name, and read back by a
// fresh instance as a new run would.
TEST_F(LocalStorageTest, EveryKeySurvivesARestartInItsStoredForm) {
    {
        LocalStorage& storage = LocalStorage::getInstance();
        storage.setLoginMethod("email");
        storage.setBasicData(81.5, "ana@example.com", "2026-03-01");
        storage.setSerie(30, 45, "2026-03-01");
        storage.setSerie(12, 20, "2026-03-02");
        // A weigh-in is filed as a whole number, 81 here, while the basic data, the current weight
        // and the ideal weight keep their fractions.
        storage.setPeso(81.9, "2026-03-01");
        storage.saveStartRutina();
        storage.saveStartRutina();
        storage.saveDia();
        storage.setPesoActual(80.25);
        storage.setPesoIdeal(75.5);
        storage.setSubirBajar("b");
        std::vector<bool>& flags = storage.getLogros();
        flags[0] = true;
        flags[9] = true;
        storage.saveLogros(flags);
        // These two are plain fields that live in memory only: a restart empties them, and the raw
        // store gets no key for them.
        storage.fbName = "Ana";
        storage.fbId = "123";
    }

    LocalStorage& again = _temp.restart();
    EXPECT_EQ(again.loginMethod(), "email");
    ASSERT_TRUE(again.existBasicData());
    EXPECT_EQ(again.getBasicData()->email, "ana@example.com");
    EXPECT_DOUBLE_EQ(again.getBasicData()->peso, 81.5);
    ASSERT_EQ(again.cantSeries(), 2);
    // The history goes by date with the latest first, so asking for one row gives the series of 2
    // March.
    EXPECT_EQ(again.historialSeries(1, 0).at(0).fecha, "2026-03-02");
    // The repetitions of both series added up: 30 + 12 = 42.
    EXPECT_EQ(again.cantRepeticiones(), 42);
    ASSERT_EQ(again.cantPesos(), 1);
    EXPECT_EQ(again.historialPesos(1, 0).at(0).peso, 81);
    EXPECT_EQ(again.cantRutinas(), 2);
    EXPECT_EQ(again.cantDias(), 1);
    EXPECT_DOUBLE_EQ(again.getPesoActual(), 80.25);
    EXPECT_DOUBLE_EQ(again.getPesoIdeal(), 75.5);
    EXPECT_EQ(again.getSubirBajar(), std::optional<std::string>("b"));
    EXPECT_FALSE(again.pedirPesoIdeal());
    std::vector<bool> expectedFlags(10, false);
    expectedFlags[0] = expectedFlags[9] = true;
    EXPECT_EQ(again.getLogros(), expectedFlags);
    EXPECT_EQ(again.fbName, "");
    EXPECT_EQ(again.fbId, "");

    LocalStorage::resetInstance();
    auto raw = _temp.openRaw();
    ASSERT_TRUE(raw.store);
    // The stored array keeps the order of adding, the reverse of what the history gives here. JSON
    // comparison ignores the order of fields within an object but not the order of rows.
    EXPECT_EQ(*raw.store->get("controlSeries"),
              json::parse(R"([{"repeticiones":30,"tiempo":45,"fecha":"2026-03-01","msFecha":0},
                              {"repeticiones":12,"tiempo":20,"fecha":"2026-03-02","msFecha":0}])"));
    EXPECT_EQ(*raw.store->get("controlPeso"),
              json::parse(R"([{"peso":81,"fecha":"2026-03-01","msFecha":0}])"));
    EXPECT_EQ(*raw.store->get("basicData"),
              json::parse(R"({"peso":81.5,"email":"ana@example.com","fecha":"2026-03-01"})"));
    EXPECT_EQ(*raw.store->get("cantRutinas"), json(2));
    EXPECT_EQ(*raw.store->get("registroDias"), json(1));
    EXPECT_EQ(*raw.store->get("subirOBajar"), json("b"));
    EXPECT_FALSE(raw.store->has("fbName"));
}

// Each write is on disk when it returns: a run that dies right after it loses nothing.
TEST_F(LocalStorageTest, WritesAreDurableWhenTheProcessDiesRightAfter) {
    // The fork comes before this test's first getInstance call, so parent and child never share an
    // open store. Expectations belong in the parent, because a failure recorded in the child would
    // be lost with it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LocalStorage& storage = LocalStorage::getInstance();
        storage.setSerie(25, 60, "2026-05-05");
        storage.saveDia();
        storage.setPeso(70, "2026-05-05");
        _exit(0);  // no destructors, no closing flush
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // True for an ending through _exit, false if a signal killed the child.
    ASSERT_TRUE(WIFEXITED(status));

    // The parent opens the store for the first time here, so what it finds can only have come from
    // the disk.
    LocalStorage& storage = LocalStorage::getInstance();
    ASSERT_EQ(storage.cantSeries(), 1);
    EXPECT_EQ(storage.historialSeries(1, 0).at(0).repeticiones, 25);
    EXPECT_EQ(storage.cantDias(), 1);
    EXPECT_EQ(storage.cantPesos(), 1);
}

TEST_F(LocalStorageTest, SevenDayReportAcrossMonthEndsAndGaps) {
    struct Series {
        int repeticiones;
        const char* fecha;
    };
    struct Case {
        int year, month, day;  // today
        std::vector<Series> series;
        std::vector<ReporteEntry> expected;
    };
    // The report covers today and the six days before it, oldest first, with an entry of zero for
    // a day without series. Dates are matched as text, so they need two-digit months and days.
    const std::vector<Case> cases = {
        // Across the end of a leap February; two series on one day add up; a series from eight
        // days ago and one from tomorrow count in no entry.
        {2024,
         3,
         2,
         {{10, "2024-02-25"},
          {5, "2024-02-28"},
          {7, "2024-02-28"},
          {3, "2024-02-29"},
          {9, "2024-03-02"},
          {100, "2024-02-23"},
          {50, "2024-03-03"}},
         {{"2024-02-25", 10},
          {"2024-02-26", 0},
          {"2024-02-27", 0},
          {"2024-02-28", 12},
          {"2024-02-29", 3},
          {"2024-03-01", 0},
          {"2024-03-02", 9}}},
        // Across the end of a year, with only the oldest and the newest day filled.
        {2027,
         1,
         3,
         {{4, "2026-12-28"}, {8, "2027-01-03"}},
         {{"2026-12-28", 4},
          {"2026-12-29", 0},
          {"2026-12-30", 0},
          {"2026-12-31", 0},
          {"2027-01-01", 0},
          {"2027-01-02", 0},
          {"2027-01-03", 8}}},
        // No series at all: seven zero days; a text that only looks like a date does not match.
        {2026,
         5,
         1,
         {{6, "2026-4-30"}},
         {{"2026-04-25", 0},
          {"2026-04-26", 0},
          {"2026-04-27", 0},
          {"2026-04-28", 0},
          {"2026-04-29", 0},
          {"2026-04-30", 0},
          {"2026-05-01", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // Each case needs an empty store, or the series of the case before would add to its
        // counts. The instance goes first, then its files.
        LocalStorage::resetInstance();
        std::filesystem::remove_all(_temp.dir());
        LocalStorage& storage = LocalStorage::getInstance();
        // The instance already exists when the day is set, so the report has to take today's date
        // at the time of the call.
        TempStore::setToday(c.year, c.month, c.day);
        int total = 0;
        for (const auto& s : c.series) {
            storage.setSerie(s.repeticiones, 30, s.fecha);
            total += s.repeticiones;
        }
        EXPECT_EQ(storage.getReporteRepeticiones(), c.expected);
        // The total has no date window. In the first case it is 184, while the report's entries
        // add up to 34, since the 100 and the 50 fall outside the seven days.
        EXPECT_EQ(storage.cantRepeticiones(), total);
    }
}

// Shortly after midnight following a change to summer time, stepping back by whole 24-hour
// periods would land before midnight and skip a day; the report lists seven distinct days.
TEST_F(LocalStorageTest, SevenDayReportListsEachCalendarDayOnceAroundSummerTime) {
    // The zone must be in force before setNow turns local time into an instant, and tzset makes
    // the C library read the changed variable.
    setenv("TZ", "Europe/Madrid", 1);
    tzset();
    // 29 March had only 23 hours, so 24 hours before this moment is 23:30 on 28 March, and the
    // 29th would be missed.
    TempStore::setNow(2026, 3, 30, 0, 30);  // summer time began on 29 March at 02:00
    LocalStorage& storage = LocalStorage::getInstance();
    storage.setSerie(11, 30, "2026-03-29");
    auto report = storage.getReporteRepeticiones();
    ASSERT_EQ(report.size(), 7u);
    const char* days[] = {"2026-03-24", "2026-03-25", "2026-03-26", "2026-03-27",
                          "2026-03-28", "2026-03-29", "2026-03-30"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(report[i].date, days[i]);
    }
    // Index 5 is yesterday, the short day itself; its series must be counted there and not on a
    // neighbour.
    EXPECT_EQ(report[5].count, 11);
}

TEST_F(LocalStorageTest, WeighInReportIsTheLastSevenAddedNewestFirst) {
    LocalStorage& storage = LocalStorage::getInstance();
    storage.setPeso(80, "2026-01-10");
    storage.setPeso(79, "2026-01-01");  // an older date added later still counts as newer
    storage.setPeso(78, "2026-02-10");
    std::vector<ReporteEntry> three = {{"2026-02-10", 78}, {"2026-01-01", 79}, {"2026-01-10", 80}};
    EXPECT_EQ(storage.getReportePeso(), three);
    EXPECT_EQ(storage.getReportePeso(), three) << "a second call must see the stored order unchanged";

    // Nine weigh-ins now exist. The last seven added are 75 down to 70 and then 78, so 79 and 80
    // drop out of the report but stay in the history.
    for (int i = 0; i < 6; ++i) {
        storage.setPeso(70 + i, "2026-03-0" + std::to_string(i + 1));
    }
    auto seven = storage.getReportePeso();
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven.front(), (ReporteEntry{"2026-03-06", 75}));
    EXPECT_EQ(seven.back(), (ReporteEntry{"2026-02-10", 78}));
    EXPECT_EQ(storage.historialPesos(9, 0).back().peso, 79) << "the history goes by date, the oldest last";
}

TEST_F(LocalStorageTest, WeightsAreFiledAsWholeNumbersCutTowardZero) {
    struct Case {
        double given;
        std::int32_t filed;
    };
    // The cut goes toward zero, so -3.7 gives -3 and not -4. Converting NaN or an out-of-range
    // double straight to an integer is undefined in C++, hence the fixed results: NaN files as 0,
    // and values too large or too small file as the nearest limit of the type.
    const Case cases[] = {
        {72.8, 72},
        {72.0, 72},
        {-3.7, -3},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::min()},
    };
    LocalStorage& storage = LocalStorage::getInstance();
    for (const auto& c : cases) {
        storage.setPeso(c.given, "2026-01-01");
        // The report starts with the weigh-in added last, so front() is this case's value even
        // though they all share one date.
        EXPECT_EQ(storage.getReportePeso().front().count, c.filed) << c.given;
    }
    // The current weight is not cut: 72.8 stays 72.8, also after a restart.
    storage.setPesoActual(72.8);
    EXPECT_DOUBLE_EQ(storage.getPesoActual(), 72.8);
    EXPECT_DOUBLE_EQ(_temp.restart().getPesoActual(), 72.8);
}

TEST_F(LocalStorageTest, MonthlyWeighInIsDueThirtyDaysAfterTheLastOne) {
    struct Case {
        const char* last;
        int year, month, day, hour, minute;
        bool due;
    };
    // The due moment is midnight at the start of the thirtieth day after the weigh-in: 1 January
    // leads to 31 January, and 15 February leads to 17 March in a year without a leap day. The
    // pairs at 23:59 and 00:00 pin that edge.
    const Case cases[] = {
        {"2026-01-01", 2026, 1, 30, 23, 59, false},
        {"2026-01-01", 2026, 1, 31, 0, 0, true},
        {"2026-01-01", 2026, 3, 15, 12, 0, true},
        {"2026-01-01", 2026, 1, 1, 12, 0, false},
        {"2026-02-15", 2026, 3, 16, 23, 59, false},  // across a 28-day February
        {"2026-02-15", 2026, 3, 17, 0, 0, true},
        {"2026-13-45", 2027, 1, 1, 12, 0, false},  // an unreadable date is never due
        {"2026-06-01", 2026, 5, 1, 12, 0, false},  // dated in the future
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " at " + std::to_string(c.month) + "/" + std::to_string(c.day) +
                     " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        LocalStorage::resetInstance();
        std::filesystem::remove_all(_temp.dir());
        LocalStorage& storage = LocalStorage::getInstance();
        // This old weigh-in alone would be overdue in each case, so a false answer shows that it
        // was passed over.
        storage.setPeso(70, "2025-01-01");  // only the last one added counts
        storage.setPeso(70, c.last);
        TempStore::setNow(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(storage.pedirPeso(), c.due);
    }
}

TEST_F(LocalStorageTest, GoalReachedInTheDirectionOfTheGoal) {
    const double NAN_WEIGHT = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* direction;  // nullptr: none set
        double actual;
        bool reached;
    };
    // With "b" the goal of 70 is reached at 70 or below, with "s" at 70 or above. No direction or
    // an unknown one never reaches it, and neither does NaN, for which both comparisons are false.
    const Case cases[] = {
        {"b", 70.0, true},        {"b", 69.9, true},        {"b", 70.1, false},     {"s", 70.0, true},
        {"s", 70.1, true},        {"s", 69.9, false},       {nullptr, 70.0, false}, {"x", 70.0, false},
        {"b", NAN_WEIGHT, false}, {"s", NAN_WEIGHT, false},
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, so the case without a direction
        // gets a word for the trace.
        SCOPED_TRACE(std::string(c.direction ? c.direction : "none") + " " + std::to_string(c.actual));
        LocalStorage::resetInstance();
        std::filesystem::remove_all(_temp.dir());
        LocalStorage& storage = LocalStorage::getInstance();
        storage.setPesoIdeal(70);
        if (c.direction) {
            storage.setSubirBajar(c.direction);
        }
        storage.setPesoActual(c.actual);
        EXPECT_EQ(storage.llegoPesoIdeal(), c.reached);
        EXPECT_EQ(_temp.restart().llegoPesoIdeal(), c.reached) << "after a restart";
    }
}

TEST_F(LocalStorageTest, FlagListIsLiveAndAShortStoredListIsPadded) {
    LocalStorage& storage = LocalStorage::getInstance();
    std::vector<bool>& flags = storage.getLogros();
    flags[3] = true;
    EXPECT_TRUE(storage.getLogros()[3]) << "getLogros hands out the live list";
    // The list passed in is the storage's own, so saving must cope with an argument that is the
    // very list it already holds.
    storage.saveLogros(flags);
    // The reference in flags belongs to the instance that ends here, so from now on the test reads
    // the list of the new one.
    EXPECT_TRUE(_temp.restart().getLogros()[3]);

    LocalStorage::resetInstance();
    {
        // The block closes the raw store before the next getInstance opens the same data; the
        // flush puts both planted values on disk first.
        auto raw = _temp.openRaw();
        ASSERT_TRUE(raw.store);
        raw.store->set("logros", json::parse("[true, false, true]"));
        raw.store->set("cantRutinas", json("lots"));
        ASSERT_TRUE(raw.store->flush());
    }
    LocalStorage& reloaded = LocalStorage::getInstance();
    std::vector<bool> expected(10, false);
    // The three stored flags keep their places, and the seven missing ones are filled with false.
    expected[0] = expected[2] = true;
    EXPECT_EQ(reloaded.getLogros(), expected);
    EXPECT_EQ(reloaded.cantRutinas(), 0) << "a mistyped counter reads as absent";
}

TEST_F(LocalStorageTest, CountersAddOnePerCall) {
    LocalStorage& storage = LocalStorage::getInstance();
    for (int i = 0; i < 3; ++i) {
        storage.saveDia();
    }
    storage.saveStartRutina();
    LocalStorage& again = _temp.restart();
    // The two counters are separate: three days and one routine, each read back under its own key.
    EXPECT_EQ(again.cantDias(), 3);
    EXPECT_EQ(again.cantRutinas(), 1);
}

}  // namespace

namespace {

// Summer time began in Madrid on 29 March 2026: counting 30 days in fixed 24-hour steps would
// make the weigh-in due an hour late, at 01:00; by calendar days it is due from midnight.
TEST_F(LocalStorageTest, MonthlyWeighInIsDueAtMidnightAcrossASummerTimeChange) {
    setenv("TZ", "Europe/Madrid", 1);
    tzset();
    LocalStorage& storage = LocalStorage::getInstance();
    storage.setPeso(70, "2026-03-01");
    // One minute before midnight is still the twenty-ninth day after 1 March; the next minute
    // begins the thirtieth.
    TempStore::setNow(2026, 3, 30, 23, 59);
    EXPECT_FALSE(storage.pedirPeso());
    TempStore::setNow(2026, 3, 31, 0, 0);
    EXPECT_TRUE(storage.pedirPeso());
}

// A store that cannot be opened does not stop the app: it runs on memory and says so in the log.
TEST_F(LocalStorageTest, AnUnopenableStoreFallsBackToMemoryWithALoggedError) {
    std::filesystem::create_directories(_temp.dir());
    std::ofstream(_temp.dir() / "plain-file") << "x";
    // A path below a regular file cannot be opened or created, so opening is sure to fail. The
    // path has to be set before getInstance, which is where the store is opened.
    LocalStorage::useStorePath((_temp.dir() / "plain-file" / "tornevik.db").string());
    LocalStorage& storage = LocalStorage::getInstance();
    storage.setSerie(5, 10, "2026-01-01");
    EXPECT_EQ(storage.cantRepeticiones(), 5);
    const auto& messages = Q3VX_Console::messages();
    // Searches the whole log, since the error need not be its last message.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const Q3VX_ConsoleMessage& m) {
        return m.origin() == "LocalStorage::getInstance" &&
               m.typeMessage() == Q3VX_ConsoleMessageTypes::ERROR;
    }));
}

}  // namespace

namespace {

// A change of the weigh-ins carries the current weight it leads to in the same write: what a
// fresh run reads is the latest weigh-in left, or the old weight when the change was refused.
TEST_F(LocalStorageTest, AWeighInChangeWritesTheCurrentWeightWithIt) {
    enum class Change { DELETE, CORRECT, RESTORE };
    const struct {
        const char* name;
        Change change;
        int index;  // of the three weigh-ins 81, 82, 83, added in that order; -1: an unknown id
        double expected;
    } cases[] = {
        {"the latest deleted", Change::DELETE, 2, 82},      {"an older one deleted", Change::DELETE, 0, 83},
        {"an unknown one deleted", Change::DELETE, -1, 70}, {"the latest corrected", Change::CORRECT, 2, 77},
        {"an older one corrected", Change::CORRECT, 1, 83}, {"the latest put back", Change::RESTORE, 2, 83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage& storage = _temp.restart();
        // The restart keeps the data on disk, so the rows of the case before are deleted by hand.
        // The list is fetched once, before the first deletion.
        for (const auto& row : storage.historialPesos(-1, 0))
            storage.borrarPeso(row.id);
        for (double peso : {81, 82, 83})
            storage.setPeso(peso, "2026-03-01");
        // Set after the weigh-ins, to a value none of them has: 70 survives only if the change was
        // refused, and an accepted change must replace it, even one that leaves the latest
        // weigh-in alone.
        storage.setPesoActual(70);
        auto pesos = storage.historialPesos(-1, 0);  // the latest first
        // All three share one date, so the order of adding decides between them; reversed, index 0
        // is 81 and index 2 is 83.
        std::reverse(pesos.begin(), pesos.end());
        const std::int64_t id = c.index < 0 ? 999 : pesos[c.index].id;
        bool done = false;
        if (c.change == Change::DELETE)
            done = storage.borrarPeso(id);
        else if (c.change == Change::CORRECT)
            done = storage.corregirPeso(id, 77.6);
        else
            done = storage.borrarPeso(id) && storage.restaurarPeso(pesos[c.index]);
        EXPECT_EQ(done, c.index >= 0);
        EXPECT_EQ(storage.getPesoActual(), c.expected);
        // Nothing is set between the change and this restart, so the weight read here must have
        // been written by the change itself. For the row put back, deleting leads to 82 and
        // restoring leads to 83 again.
        EXPECT_EQ(_temp.restart().getPesoActual(), c.expected);
    }
}

}  // namespace
