#pragma once

#include "app/states/StateEstadistica.h"

// The repetitions of each of the last seven days, today in column 7, labelled by weekday. The
// columns read "D" "L" "M" "M" "J" "V" "S" until the week holds a repetition.
class StateEstadisticaRepeticiones : public StateEstadistica {
public:
    static const Serie SERIE;

    explicit StateEstadisticaRepeticiones(std::shared_ptr<Q3VX_AbstractStateParameters> params);
};
