/*
 * Creates the one settings holder when getInstance() is first called.
 */
#include "app/data/AppSettings.h"

AppSettings& AppSettings::getInstance() {
    static AppSettings instance;
    return instance;
}
