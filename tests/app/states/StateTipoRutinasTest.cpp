#include "app/states/StateTipoRutinas.h"

#include <gtest/gtest.h>

#include "app/states/RoutineFixture.h"

namespace {

class StateTipoRutinasTest : public routinetest::RoutineFixture {};

// A hidden panel takes no tap: the level chooser's buttons do nothing until "rutina1" or
// "rutina2" shows it, and nothing again once another panel replaces it.
TEST_F(StateTipoRutinasTest, TheLevelChooserTakesTapsOnlyWhileItIsShown) {
    auto state = open<StateTipoRutinas>();
    ASSERT_TRUE(state);
    _backend.advance(2500);
    auto artwork = state->artwork();
    auto tipo = artwork->getChildAs<platform::DisplayContainer>("mcTipo");
    ASSERT_TRUE(tipo);
    auto principiantes = tipo->getChildByName("btnPrincipiantes");
    ASSERT_TRUE(principiantes);
    EXPECT_FALSE(tipo->visible());
    tap(*principiantes);
    EXPECT_FALSE(_loop->hasPendingChange());

    tap(*artwork->getChildByName("btnRutina1"));
    EXPECT_TRUE(tipo->visible());
    EXPECT_EQ(tipo->y(), StateTipoRutinas::TIPO_Y_RUTINA1);
    tap(*artwork->getChildByName("btnCalentamiento"));
    EXPECT_FALSE(tipo->visible());
    EXPECT_EQ(state->type(), StateTipoRutinas::CALENTAMIENTO);
    tap(*principiantes);
    EXPECT_FALSE(_loop->hasPendingChange());

    tap(*artwork->getChildByName("btnRutina2"));
    EXPECT_EQ(tipo->y(), StateTipoRutinas::TIPO_Y_RUTINA2);
    tap(*principiantes);
    EXPECT_TRUE(_loop->hasPendingChange());
}

}  // namespace
