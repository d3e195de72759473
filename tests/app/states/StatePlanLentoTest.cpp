#include "app/states/StatePlanLento.h"

#include <gtest/gtest.h>

#include "app/states/StatePlanMedio.h"
#include "app/states/StatePlanRapido.h"
#include "app/ui/UiTestSupport.h"
#include "support/LoopbackServer.h"

namespace {

using tornevik::test::LoopbackServer;

// The plan screens built by the loop; taps land where a user's finger would.
class PlanTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        useServers(LoopbackServer::closedUrl(), LoopbackServer::closedUrl());
    }

    template <class Plan>
    std::shared_ptr<platform::Clip> open() {
        auto plan = UiFixture::open<Plan>();
        EXPECT_TRUE(plan);
        _backend.advance(2500);  // the entry slide is over
        return plan ? plan->artwork() : nullptr;
    }
    // The centre of a button while it is shown, where a finger taps it.
    platform::Point place(const platform::DisplayObject& button) {
        EXPECT_TRUE(button.isVisibleInTree());
        platform::Rect box = button.getBounds(&_backend.root());
        EXPECT_GT(box.width * box.height, 0);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void tapAt(platform::Point p) {
        _backend.tap(p.x, p.y);
        _backend.advance(17);
    }
};

// A button the screen has hidden takes no press: after "mujer" the place of "hombre" does nothing,
// and after the last page no place does.
TEST_F(PlanTest, SlowPlanHiddenButtonsTakeNoPress) {
    auto clip = open<StatePlanLento>();
    ASSERT_TRUE(clip);
    auto hombre = clip->getChildByName("btnHombre");
    auto mujer = clip->getChildByName("btnMujer");
    auto next = clip->getChildByName("btnNext");
    ASSERT_TRUE(hombre && mujer && next);
    const platform::Point places[] = {place(*hombre), place(*mujer), place(*next)};
    tapAt(places[1]);
    EXPECT_EQ(clip->currentFrame(), StatePlanLento::PAGE_MUJER);
    tapAt(places[0]);
    EXPECT_EQ(clip->currentFrame(), StatePlanLento::PAGE_MUJER);
    EXPECT_TRUE(next->visible());
    tapAt(places[2]);
    EXPECT_EQ(clip->currentFrame(), StatePlanLento::PAGE_MUJER_2);
    for (platform::Point p : places) {
        tapAt(p);
        EXPECT_EQ(clip->currentFrame(), StatePlanLento::PAGE_MUJER_2);
    }
    for (const auto& button : {hombre, mujer, next})
        EXPECT_FALSE(button->visible());
}

// The twins differ in their artwork only; each page turn keeps the buttons the screen holds.
TEST_F(PlanTest, MediumAndFastPlansOpenTheirOwnPagesForEach) {
    struct Case {
        std::function<std::shared_ptr<platform::Clip>()> open;
        const char* symbol;
        const char* button;
        int page;
    };
    const Case cases[] = {{[this] { return open<StatePlanMedio>(); }, "A_PlanMedio1", "btnHombre", 2},
                          {[this] { return open<StatePlanMedio>(); }, "A_PlanMedio1", "btnMujer", 3},
                          {[this] { return open<StatePlanRapido>(); }, "A_PlanRapido1", "btnHombre", 2},
                          {[this] { return open<StatePlanRapido>(); }, "A_PlanRapido1", "btnMujer", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.button);
        auto clip = c.open();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->symbolName(), c.symbol);
        EXPECT_EQ(clip->totalFrames(), 3);
        auto hombre = clip->getChildByName("btnHombre");
        auto mujer = clip->getChildByName("btnMujer");
        ASSERT_TRUE(hombre && mujer);
        const platform::Point places[] = {place(*hombre), place(*mujer)};
        tapAt(place(*clip->getChildByName(c.button)));
        EXPECT_EQ(clip->currentFrame(), c.page);
        EXPECT_EQ(clip->getChildByName("btnHombre"), hombre);
        EXPECT_FALSE(hombre->visible());
        EXPECT_FALSE(mujer->visible());
        for (platform::Point p : places)
            tapAt(p);
        EXPECT_EQ(clip->currentFrame(), c.page);
    }
}

}  // namespace
