#pragma once

#include "platform/artwork/ArtworkError.h"

namespace platform {

// The one way out of a refused document while it is read and built: thrown by the readers and
// the builder, caught in ArtworkParser::parse and turned into its ArtworkError, never seen by a
// caller of the package.
struct ArtworkRefusal {
    ArtworkError error;
};

}  // namespace platform
