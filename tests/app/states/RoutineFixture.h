#pragma once

#include <memory>

#include "app/ui/UiTestSupport.h"
#include "framework/core/Q3VX_StateClass.h"
#include "platform/sensors/InjectedAccelerometer.h"

namespace routinetest {

// The headless app frame with an injected accelerometer, for building one routine screen through
// the loop and reading it back.
class RoutineFixture : public uitest::UiFixture {
protected:
    static constexpr std::int64_t TICK_MS = 17;

    void SetUp() override {
        UiFixture::SetUp();
        platform::Accelerometer::setDevice(_accelerometer);
    }

    // Asks the loop for the screen and runs the tick that builds it.
    template <class State>
    std::shared_ptr<State> open() {
        _loop->changeState(Q3VX_StateClass::of<State>());
        _backend.advance(TICK_MS);
        return std::dynamic_pointer_cast<State>(_loop->currentState());
    }

    std::shared_ptr<platform::InjectedAccelerometer> _accelerometer =
        std::make_shared<platform::InjectedAccelerometer>();
};

}  // namespace routinetest
