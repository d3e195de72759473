#include <gtest/gtest.h>

#include <string>

#include "app/states/ArtworkTexts.h"
#include "app/states/StateEstadistica.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

namespace {

// Every page of the statistics and plan screens keeps its texts between the side menu's bar and
// the banner strip, inside the screen, and each text fits its box (nothing is cut off).
TEST(SectionArtworkTest, EveryPageKeepsItsTextsOnScreenAndWhole) {
    for (const char* symbol : {"A_MenuEstadisticas", "A_DetalleEstadisticas", "A_IntroPlanes", "A_PlanesTipo",
                               "A_PlanLento1", "A_PlanMedio1", "A_PlanRapido1"}) {
        auto clip = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(symbol);
        ASSERT_TRUE(clip) << symbol;
        // The pace panels are hidden until chosen: show them to check them too.
        for (const char* panel : {"mcLento", "mcMedio", "mcRapido"})
            if (auto shown = clip->getChildByName(panel))
                shown->setVisible(true);
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            artworktest::expectTextsWhole(*clip, std::string(symbol) + " page " + std::to_string(frame));
        }
    }
}

// The scale of the chart frame: the marks below mcY1 stand at the shares of its height that the
// value labels show, each label level with its mark, and the columns run left to right inside the
// frame with their labels centred under them.
TEST(SectionArtworkTest, ChartMarksStandAtTheSharesTheirLabelsShow) {
    auto screen = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>("A_DetalleEstadisticas");
    ASSERT_TRUE(screen);
    auto frame = screen->getChildAs<platform::DisplayContainer>("mcContainer");
    ASSERT_TRUE(frame);
    auto mark = [&](int i) { return frame->getChildByName("mcY" + std::to_string(i)); };
    ASSERT_TRUE(mark(1));
    const double top = mark(1)->y();
    EXPECT_LT(top, -300);  // well above the baseline
    for (int i = 1; i <= StateEstadistica::VALUE_LABELS; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(mark(i));
        EXPECT_NEAR(mark(i)->y(), top * StateEstadistica::VALUE_SHARES[i - 1], 0.01);
        auto label = frame->getChildAs<platform::TextField>("tfValue" + std::to_string(i));
        ASSERT_TRUE(label);
        EXPECT_NEAR(label->y() + label->height() / 2, mark(i)->y(), 1);
        EXPECT_LT(label->x() + label->width(), frame->getChildByName("mcReg1")->x());
    }
    double previous = 0;
    for (int i = 1; i <= StateEstadistica::COLUMNS; ++i) {
        SCOPED_TRACE(i);
        auto column = frame->getChildByName("mcReg" + std::to_string(i));
        auto label = frame->getChildAs<platform::TextField>("tfFecha" + std::to_string(i));
        ASSERT_TRUE(column);
        ASSERT_TRUE(label);
        EXPECT_GT(column->x(), previous);
        previous = column->x();
        EXPECT_NEAR(label->x() + label->width() / 2, column->x(), 0.5);
        EXPECT_GT(label->y(), 0);  // under the baseline
        // A marker at the top of the column stays inside the screen's chart panel.
        platform::Point corner = frame->localToGlobal({column->x() + 12, top - 12});
        EXPECT_LE(corner.x, 610);
        EXPECT_GE(corner.y, 180);
    }
    for (const char* name : {"tfType", "tfTime"})
        EXPECT_TRUE(frame->getChildAs<platform::TextField>(name)) << name;
    EXPECT_TRUE(screen->getChildAs<platform::TextField>("tfTitulo"));
    EXPECT_TRUE(screen->getChildAs<platform::Clip>("btnVolver"));
    EXPECT_TRUE(platform::ArtworkLibrary::app().instantiate(StateEstadistica::MARKER_SYMBOL));
}

}  // namespace
