#include "platform/events/Event.h"

namespace platform {

// Out of line so that the event classes have one home for their type information.
Event::~Event() = default;

}  // namespace platform
