#pragma once

#include "app/states/StateEstadistica.h"

// The last seven weigh-ins at most, the latest in column 1, labelled by month. Columns beyond the
// weigh-ins keep the artwork's labels and get no point.
class StateEstadisticaPeso : public StateEstadistica {
public:
    static const Serie SERIE;

    explicit StateEstadisticaPeso(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
