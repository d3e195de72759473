/*
 * Configures the line chart for weigh-ins: entries from the store's weight report, month labels,
 * no preset labels, and the button for adding one.
 */
#include "app/states/StateEstadisticaPeso.h"

#include "app/utils/DateInitials.h"
#include "app/utils/storage/LocalStorage.h"

const StateEstadistica::Serie StateEstadisticaPeso::SERIE = {
    [] { return LocalStorage::getInstance().getReportePeso(); }, nullptr, &DateInitials::month, true};

StateEstadisticaPeso::StateEstadisticaPeso(std::shared_ptr<Q3VX_AbstractStateParameters> params)
    : StateEstadistica(std::move(params), SERIE) {}
