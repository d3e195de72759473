#pragma once

#include "platform/display/DisplayContainer.h"

// A container that groups elements for pointer capture: the stage's capture collection looks
// through it to its children instead of considering the container itself.
class Q3VX_StageContainer : public platform::DisplayContainer {};
