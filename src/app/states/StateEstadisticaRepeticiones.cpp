/*
 * Binds the shared chart to the repetitions report, with the weekday initials as fixed labels that
 * are written before the entries are examined.
 */
#include "app/states/StateEstadisticaRepeticiones.h"

#include "app/utils/DateInitials.h"
#include "app/utils/storage/LocalStorage.h"

const StateEstadistica::Serie StateEstadisticaRepeticiones::SERIE = {
    [] { return LocalStorage::getInstance().getReporteRepeticiones(); }, &DateInitials::WEEKDAYS,
    &DateInitials::weekday};

StateEstadisticaRepeticiones::StateEstadisticaRepeticiones(
    std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StateEstadistica(std::move(params), SERIE) {}
