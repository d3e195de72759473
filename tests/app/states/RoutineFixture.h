#pragma once

#include <memory>

#include "app/ui/UiTestSupport.h"
#include "platform/sensors/InjectedAccelerometer.h"

namespace routinetest {

// The headless app frame with an injected accelerometer, for building one routine screen through
// the loop and reading it back.
class RoutineFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        platform::Accelerometer::setDevice(_accelerometer);
    }

    std::shared_ptr<platform::InjectedAccelerometer> _accelerometer =
        std::make_shared<platform::InjectedAccelerometer>();
};

}  // namespace routinetest
