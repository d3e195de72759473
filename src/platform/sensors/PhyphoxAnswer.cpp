/*
 * Turns the JSON text of one answer into samples, refusing unexpected shapes step by step. parse()
 * reads the status, finds the four columns and has readSamples() join them row by row. The result
 * starts as MALFORMED, so an early return needs no kind of its own, and it becomes OK only at the
 * end.
 */
#include "platform/sensors/PhyphoxAnswer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/io/BoundedJson.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// readSamples() relies on this order: column 0 is the time, and 1 to 3 are x, y and z.
constexpr std::array<const char*, 4> BUFFERS = {"acc_time", "accX", "accY", "accZ"};

// The array of buffer `name`, or nullptr when the answer has none.
const Json* bufferValues(const Json& buffers, const char* name) {
    auto entry = buffers.find(name);
    if (entry == buffers.end() || !entry->is_object())
        return nullptr;
    auto values = entry->find("buffer");
    // The pointer leads into the parsed document, which must outlive it.
    return values != entry->end() && values->is_array() ? &*values : nullptr;
}

bool finiteNumber(const Json& value, double& out) {
    if (!value.is_number())
        return false;
    // The type is checked first because get() throws on a value of another type.
    out = value.get<double>();
    return std::isfinite(out);
}

bool inRange(double metresPerSecond2) {
    // The limit is 16 × 9.80665, about 156.9 m/s², and is itself allowed.
    return std::abs(metresPerSecond2) <= PhyphoxAnswer::MAX_G * PhyphoxAnswer::STANDARD_GRAVITY;
}

void readStatus(const Json& status, PhyphoxAnswer& answer) {
    if (!status.is_object())
        return;
    auto measuring = status.find("measuring");
    // A missing or non-boolean flag counts as not measuring.
    answer.measuring = measuring != status.end() && measuring->is_boolean() && measuring->get<bool>();
    auto session = status.find("session");
    if (session != status.end() && session->is_string())
        answer.session = session->get<std::string>();
}

void readSamples(const std::array<const Json*, 4>& columns, PhyphoxAnswer& answer) {
    std::size_t count = columns[0]->size();
    // Columns of 5, 4, 5 and 5 values give four rows; the unpaired rest is not counted as dropped.
    for (const Json* column : columns)
        count = std::min(count, column->size());
    answer.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        PhyphoxAnswer::Sample sample;
        const bool ok =
            finiteNumber((*columns[0])[i], sample.time) && finiteNumber((*columns[1])[i], sample.x) &&
            finiteNumber((*columns[2])[i], sample.y) && finiteNumber((*columns[3])[i], sample.z) &&
            inRange(sample.x) && inRange(sample.y) && inRange(sample.z);
        if (ok)
            answer.samples.push_back(sample);
        else
            ++answer.dropped;
    }
}

}  // namespace

PhyphoxAnswer PhyphoxAnswer::parse(std::string_view text) {
    PhyphoxAnswer answer;
    std::string error;
    const std::optional<Json> parsed = BoundedJson::parse(text, error);
    if (!parsed || !parsed->is_object())
        return answer;
    const Json& document = *parsed;
    auto status = document.find("status");
    auto buffers = document.find("buffer");
    if (status == document.end() || buffers == document.end() || !buffers->is_object())
        return answer;
    readStatus(*status, answer);
    std::array<const Json*, 4> columns{};
    for (std::size_t i = 0; i < BUFFERS.size(); ++i) {
        columns[i] = bufferValues(*buffers, BUFFERS[i]);
        if (!columns[i]) {
            // The status has already been read, so session and measuring are filled in here too.
            answer.kind = Kind::MISSING_BUFFERS;
            return answer;
        }
    }
    readSamples(columns, answer);
    answer.kind = Kind::OK;
    return answer;
}

}  // namespace platform
