/*
 * Builds the shared instance on the first call of getInstance().
 */
#include "app/data/AppData.h"

AppData& AppData::getInstance() {
    static AppData instance;
    return instance;
}
