#pragma once

#include "platform/artwork/ArtworkPackage.h"

// What the artwork fuzz targets do with a package they accepted: instantiate its first symbols
// (a few, so that one input stays quick).
inline void instantiateFirstSymbols(const platform::ArtworkPackage& package) {
    int made = 0;
    for (const auto& name : package.symbolNames()) {
        if (made++ == 8) {
            break;
        }
        package.instantiate(name);
    }
}
