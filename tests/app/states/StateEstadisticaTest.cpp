#include "app/states/StateEstadistica.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/states/StateEstadisticaPeso.h"
#include "app/states/StateEstadisticaRepeticiones.h"
#include "app/ui/UiTestSupport.h"
#include "platform/time/LocalDate.h"
#include "support/LoopbackServer.h"

namespace {

using platform::Graphics;
using tornevik::test::LoopbackServer;

// The chart screens built by the loop on a store filled by the test, with today a Wednesday.
class StateEstadisticaTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
        platform::LocalDate::setTodayOverride(*platform::LocalDate::fromYmd(2026, 3, 11));
    }
    void TearDown() override {
        platform::LocalDate::clearOverride();
        UiFixture::TearDown();
    }

    // The repetitions of the seven days up to today, oldest first, one series a day (none for 0).
    static void storeWeek(const std::vector<int>& repetitions) {
        const auto today = platform::LocalDate::today();
        for (int i = 0; i < 7; ++i)
            if (repetitions[i] != 0)
                LocalStorage::getInstance().setSerie(repetitions[i], 60, today.addDays(i - 6).format());
    }

    static std::shared_ptr<platform::DisplayContainer> frame(const StateEstadistica& chart) {
        return chart.artwork()->getChildAs<platform::DisplayContainer>("mcContainer");
    }
    static std::string label(const StateEstadistica& chart, const std::string& name) {
        auto field = frame(chart)->getChildAs<platform::TextField>(name);
        return field ? field->text() : "(none)";
    }
    static std::vector<std::string> labels(const StateEstadistica& chart, const std::string& prefix, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(label(chart, prefix + std::to_string(i)));
        return out;
    }
    static double columnX(const StateEstadistica& chart, int column) {
        return frame(chart)->getChildByName("mcReg" + std::to_string(column))->x();
    }
    static double top(const StateEstadistica& chart) { return frame(chart)->getChildByName("mcY1")->y(); }

    // Every marker is at (x of its column, share of the top) and the line runs through all of them
    // in column order: one pen move to the first, then one straight line to each later one.
    static void expectPlotted(const StateEstadistica& chart, const std::vector<double>& shares) {
        const auto& bars = chart.bars();
        ASSERT_TRUE(bars);
        // On top of the artwork, at the chart frame's origin.
        EXPECT_EQ(chart.artwork()->getChildAt(chart.artwork()->numChildren() - 1), bars);
        EXPECT_EQ(bars->x(), frame(chart)->x());
        EXPECT_EQ(bars->y(), frame(chart)->y());
        ASSERT_EQ(bars->numChildren(), static_cast<int>(shares.size()));
        const auto& commands = bars->graphics().commands();
        ASSERT_EQ(commands.size(), shares.size() + 1);
        EXPECT_EQ(commands[0].op, Graphics::Op::LINE_STYLE);
        EXPECT_EQ(commands[0].v[0], 3);
        EXPECT_EQ(commands[0].color, 0xCEDE00u);
        EXPECT_EQ(commands[0].v[1], 1);
        for (std::size_t i = 0; i < shares.size(); ++i) {
            SCOPED_TRACE("column " + std::to_string(i + 1));
            const double x = columnX(chart, static_cast<int>(i) + 1);
            const double y = shares[i] * top(chart);
            auto marker = bars->getChildAt(static_cast<int>(i));
            EXPECT_EQ(marker->symbolName(), "A_PuntoRef");
            EXPECT_DOUBLE_EQ(marker->x(), x);
            EXPECT_DOUBLE_EQ(marker->y(), y);
            EXPECT_EQ(commands[i + 1].op, i == 0 ? Graphics::Op::MOVE : Graphics::Op::LINE);
            EXPECT_DOUBLE_EQ(commands[i + 1].v[0], x);
            EXPECT_DOUBLE_EQ(commands[i + 1].v[1], y);
        }
    }
};

using Labels = std::vector<std::string>;

TEST_F(StateEstadisticaTest, RepetitionsArePlottedAsSharesOfTheLargestDayOnOneLine) {
    storeWeek({0, 0, 30, 0, 60, 0, 15});
    auto chart = open<StateEstadisticaRepeticiones>();
    ASSERT_TRUE(chart);
    expectPlotted(*chart, {0, 0, 0.5, 0, 1, 0, 0.25});
    // Today is a Wednesday: the week starts on the Thursday before.
    EXPECT_EQ(labels(*chart, "tfFecha", 7), (Labels{"J", "V", "S", "D", "L", "M", "M"}));
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"60", "50", "40", "31", "21"}));
    EXPECT_EQ(label(*chart, "tfType"), "");
    EXPECT_EQ(label(*chart, "tfTime"), "");
}

TEST_F(StateEstadisticaTest, SeriesOfOneDayAddUpAndDaysBeforeTheWeekCountNowhere) {
    auto& storage = LocalStorage::getInstance();
    storage.setSerie(500, 60, "2026-03-04");  // eight days ago
    storage.setSerie(10, 60, "2026-03-10");
    storage.setSerie(30, 60, "2026-03-10");
    storage.setSerie(20, 60, "2026-03-11");
    auto chart = open<StateEstadisticaRepeticiones>();
    ASSERT_TRUE(chart);
    expectPlotted(*chart, {0, 0, 0, 0, 0, 1, 0.5});
    EXPECT_EQ(label(*chart, "tfValue1"), "40");
}

TEST_F(StateEstadisticaTest, AWeekWithoutRepetitionsShowsTheFixedWeekdaysAndNothingElse) {
    LocalStorage::getInstance().setSerie(80, 60, "2026-03-01");
    auto chart = open<StateEstadisticaRepeticiones>();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->bars()->numChildren(), 0);
    EXPECT_TRUE(chart->bars()->graphics().isEmpty());
    EXPECT_EQ(labels(*chart, "tfFecha", 7), (Labels{"D", "L", "M", "M", "J", "V", "S"}));
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"–", "–", "–", "–", "–"}));
}

// Weigh-ins are drawn newest first: column 1 holds the latest, labelled by the month of its date.
TEST_F(StateEstadisticaTest, WeighInsGoNewestFirstWithTheirMonthsAndLeaveTheOtherColumnsAlone) {
    auto& storage = LocalStorage::getInstance();
    storage.setPeso(80, "2025-12-20");
    storage.setPeso(78, "2026-01-31");
    storage.setPeso(77, "2026-03-01");
    auto chart = open<StateEstadisticaPeso>();
    ASSERT_TRUE(chart);
    expectPlotted(*chart, {77.0 / 80, 78.0 / 80, 1});
    EXPECT_EQ(labels(*chart, "tfFecha", 7), (Labels{"M", "E", "D", "–", "–", "–", "–"}));
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"80", "67", "54", "41", "28"}));
}

TEST_F(StateEstadisticaTest, ValueLabelsAreSharesOfTheLargestCutToWholeNumbers) {
    struct Case {
        int largest;
        Labels values;
    };
    const Case cases[] = {{100, {"100", "84", "68", "52", "36"}},
                          {7, {"7", "5", "4", "3", "2"}},
                          {1, {"1", "0", "0", "0", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        LocalStorage::resetInstance();
        _store = platform::KeyValueStore::openInMemory(HistoryTables::layouts()).store;
        LocalStorage::useStore(_store.get());
        LocalStorage::getInstance().setPeso(c.largest, "2026-03-01");
        auto chart = open<StateEstadisticaPeso>();
        ASSERT_TRUE(chart);
        EXPECT_EQ(labels(*chart, "tfValue", 5), c.values);
        expectPlotted(*chart, {1});
    }
}

// A day of more repetitions than the scale labels have room for: every value is shown whole, in
// a smaller size, on the level of its mark.
TEST_F(StateEstadisticaTest, ScaleValuesOfManyDigitsAreShownWhole) {
    LocalStorage::getInstance().setSerie(2147483647, 60, "2026-03-11");
    auto chart = open<StateEstadisticaRepeticiones>();
    ASSERT_TRUE(chart);
    EXPECT_EQ(labels(*chart, "tfValue", 5),
              (Labels{"2147483647", "1803886263", "1460288879", "1116691496", "773094112"}));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const auto field = frame(*chart)->getChildAs<platform::TextField>("tfValue" + std::to_string(i));
        const auto mark = frame(*chart)->getChildByName("mcY" + std::to_string(i));
        EXPECT_LE(field->textWidth(), field->width() - 2 * platform::TextField::GUTTER);
        EXPECT_NEAR(field->y() + field->height() / 2, mark->y(), field->height() / 2);
    }
}

TEST_F(StateEstadisticaTest, WithoutWeighInsNothingIsPlottedAndTheScaleReadsZero) {
    auto chart = open<StateEstadisticaPeso>();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->bars()->numChildren(), 0);
    for (const auto& command : chart->bars()->graphics().commands())
        EXPECT_EQ(command.op, Graphics::Op::LINE_STYLE);
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(labels(*chart, "tfFecha", 7), (Labels{"–", "–", "–", "–", "–", "–", "–"}));
}

TEST_F(StateEstadisticaTest, WeighInsOfZeroDrawNothingAndKeepEveryLabel) {
    LocalStorage::getInstance().setPeso(0, "2026-03-01");
    LocalStorage::getInstance().setPeso(0, "2026-03-02");
    auto chart = open<StateEstadisticaPeso>();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->bars()->numChildren(), 0);
    EXPECT_TRUE(chart->bars()->graphics().isEmpty());
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"–", "–", "–", "–", "–"}));
    EXPECT_EQ(labels(*chart, "tfFecha", 7), (Labels{"–", "–", "–", "–", "–", "–", "–"}));
}

// Negative weights (a store written by hand) leave 0 as the largest value: they stay on the
// baseline instead of being divided by zero.
TEST_F(StateEstadisticaTest, OnlyNegativeValuesStayOnTheBaseline) {
    LocalStorage::getInstance().setPeso(-5, "2026-03-01");
    LocalStorage::getInstance().setPeso(-9, "2026-03-02");
    auto chart = open<StateEstadisticaPeso>();
    ASSERT_TRUE(chart);
    expectPlotted(*chart, {0, 0});
    EXPECT_EQ(labels(*chart, "tfValue", 5), (Labels{"0", "0", "0", "0", "0"}));
}

// On screen the line is lime between two markers, and the markers lie above it.
TEST_F(StateEstadisticaTest, TheLineShowsLimeBetweenTwoMarkers) {
    storeWeek({0, 0, 30, 0, 60, 0, 15});
    auto chart = open<StateEstadisticaRepeticiones>();
    ASSERT_TRUE(chart);
    _backend.advance(3000);  // the entry slide is over
    const auto& image = _backend.renderFrame();
    auto between = [&](int a, int b) {
        auto first = chart->bars()->getChildAt(a - 1);
        auto second = chart->bars()->getChildAt(b - 1);
        platform::Point p =
            chart->bars()->localToGlobal({(first->x() + second->x()) / 2, (first->y() + second->y()) / 2});
        return image.getPixel32(static_cast<int>(p.x + 0.5), static_cast<int>(p.y + 0.5)) & 0xFFFFFF;
    };
    auto near = [](std::uint32_t actual, std::uint32_t expected) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 24)
                return false;
        return true;
    };
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{4, 5}, std::pair{6, 7}})
        EXPECT_TRUE(near(between(a, b), 0xCEDE00)) << a << "-" << b << ": " << std::hex << between(a, b);
    // The centre of a marker is its dark core, drawn over the line.
    platform::Point centre = chart->bars()->localToGlobal({chart->bars()->getChildAt(4)->x(), top(*chart)});
    EXPECT_TRUE(near(image.getPixel32(int(centre.x + 0.5), int(centre.y + 0.5)) & 0xFFFFFF, 0x1E1F24));
}

}  // namespace
