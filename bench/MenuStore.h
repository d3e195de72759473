#pragma once

#include <filesystem>
#include <string>

#include "app/utils/storage/HistoryTables.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/LocalDate.h"

// The store the start-up benchmarks give the program: a registration and a weigh-in of today, so
// that the app goes past the intro to the main menu without asking for anything.
struct MenuStore {
    // Writes it at `path`; false when the store cannot be made.
    static bool write(const std::filesystem::path& path) {
        const std::string today = platform::LocalDate::today().format();
        auto opened = platform::KeyValueStore::open(path.string(), HistoryTables::layouts());
        if (!opened.store)
            return false;
        opened.store->set("basicData", {{"peso", 80}, {"email", "ana@example.com"}, {"fecha", today}});
        opened.store->set(
            "controlPeso",
            nlohmann::json::array(
                {{{"peso", 80}, {"fecha", today}, {"msFecha", platform::LocalDate::nowEpochMs()}}}));
        return opened.store->flush();
    }
};
