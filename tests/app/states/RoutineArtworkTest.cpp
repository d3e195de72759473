#include <gtest/gtest.h>

#include <string>

#include "app/states/ArtworkTexts.h"
#include "app/states/StateRutina1.h"
#include "app/states/StateRutina1A.h"
#include "app/states/StateRutina2.h"
#include "app/states/StateRutina2A.h"
#include "app/states/StateRutina3.h"
#include "app/states/StateTipoRutinas.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

namespace {

using artworktest::expectTextsWhole;

std::shared_ptr<platform::Clip> make(const std::string& symbol) {
    return platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(symbol);
}

// Each panel of the selection, shown alone as the screen shows it (the level chooser at both of
// its places), keeps its texts whole and ends above the banner strip.
TEST(RoutineArtworkTest, EverySelectionPanelFitsAboveTheBanners) {
    auto screen = make("A_TipoRutinas");
    ASSERT_TRUE(screen);
    const char* panels[] = {"mcCalentamiento", "mcEnfriamiento", "mcRutinas", "mcTipo"};
    for (const char* name : panels)
        ASSERT_TRUE(screen->getChildByName(name)) << name;
    for (const char* shown : panels) {
        for (double y : {StateTipoRutinas::TIPO_Y_RUTINA1, StateTipoRutinas::TIPO_Y_RUTINA2}) {
            for (const char* name : panels)
                screen->getChildByName(name)->setVisible(name == shown);
            auto panel = screen->getChildByName(shown);
            if (std::string(shown) == "mcTipo")
                panel->setY(y);
            expectTextsWhole(*screen, std::string(shown) + " at " + std::to_string(y));
            platform::Rect bounds = panel->getBounds(screen.get());
            EXPECT_LE(bounds.y + bounds.height, SubMenu::BANNERS_Y) << shown;
            EXPECT_GE(bounds.y, SubMenu::TOP_BAR_HEIGHT) << shown;
        }
    }
}

// Every page of a paged routine shows its exercise whole, with the counter shown; the buttons and
// the counter are the same objects on every page, as the player looks them up once.
TEST(RoutineArtworkTest, PagedRoutinesKeepTheirPartsOnEveryPage) {
    for (const char* symbol :
         {StateRutina1::SYMBOL, StateRutina1A::SYMBOL, StateRutina2::SYMBOL, StateRutina2A::SYMBOL}) {
        SCOPED_TRACE(symbol);
        auto clip = make(symbol);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->totalFrames(), 4);
        EXPECT_LE(clip->totalFrames(), 8);
        const auto next = clip->getChildByName("btnNext");
        const auto prev = clip->getChildByName("btnPrev");
        const auto contador = clip->getChildAs<platform::DisplayContainer>("mcContador");
        ASSERT_TRUE(next && prev && contador);
        EXPECT_TRUE(contador->getChildAs<platform::TextField>("tfRepeticiones"));
        EXPECT_TRUE(contador->getChildAs<platform::TextField>("tfTiempo"));
        for (int page = 1; page <= clip->totalFrames(); ++page) {
            clip->gotoAndStop(page);
            EXPECT_EQ(clip->getChildByName("btnNext"), next) << page;
            EXPECT_EQ(clip->getChildByName("btnPrev"), prev) << page;
            EXPECT_EQ(clip->getChildByName("mcContador"), contador) << page;
            expectTextsWhole(*clip, std::string(symbol) + " page " + std::to_string(page));
        }
    }
}

// The strip of each variant spans its duration at one unit a second, so the block under the
// marker is the one being played; the description and the playing screen keep their texts whole.
TEST(RoutineArtworkTest, TimedStripsSpanTheirVariantsDuration) {
    for (const StateRutina3::Variante& variante : StateRutina3::VARIANTES) {
        SCOPED_TRACE(variante.symbol);
        auto clip = make(variante.symbol);
        ASSERT_TRUE(clip);
        auto strip = clip->getChildByName("mcTimeline");
        auto description = clip->getChildByName("mcDescripcion");
        ASSERT_TRUE(strip && description);
        for (const char* name : {"mcBar", "mcSlide", "tfText", "btnPlay", "btnPause"})
            EXPECT_TRUE(clip->getChildByName(name)) << name;
        EXPECT_NEAR(strip->width(), variante.duracion, 0.01);
        strip->setVisible(false);
        expectTextsWhole(*clip, "described");
        strip->setVisible(true);
        description->setVisible(false);
        expectTextsWhole(*clip, "playing", true);
    }
}

}  // namespace
