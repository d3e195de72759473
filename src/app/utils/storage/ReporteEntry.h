#pragma once

#include <string>

#include <nlohmann/json.hpp>

// One point of a report: a date text and a number (the repetitions of that day, or a weight).
struct ReporteEntry {
    std::string date;
    double count = 0;

    // {"date": "..", "count": ..}
    nlohmann::json toJson() const { return {{"date", date}, {"count", count}}; }
    bool operator==(const ReporteEntry& other) const = default;
};
