/*
 * Builds the table layouts once, on the first call, and LocalStorage passes them to each store it
 * opens, file or in-memory.
 */
#include "app/utils/storage/HistoryTables.h"

const std::vector<platform::RecordLayout>& HistoryTables::layouts() {
    static const std::vector<platform::RecordLayout> LAYOUTS = {
        {"controlSeries",
         "series",
         {{"repeticiones", false, true}, {"tiempo"}, {"fecha", true}, {"msFecha"}},
         "fecha"},
        {"controlPeso", "pesos", {{"peso"}, {"fecha", true}, {"msFecha"}}, "fecha"},
    };
    return LAYOUTS;
}
