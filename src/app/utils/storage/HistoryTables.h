#pragma once

#include <vector>

#include "platform/storage/RecordLayout.h"

// The lists of the user's store that are kept as tables of their own, indexed by date: the
// series ("controlSeries", table `series`) and the weigh-ins ("controlPeso", table `pesos`).
// Every opening of the user's store names these, so that an older store is moved into them.
class HistoryTables {
public:
    static const std::vector<platform::RecordLayout>& layouts();
};
