/*
 * Finds an accelerometer among the device folders and polls its files for readings. find() picks
 * the folder and has calibrate() take the scales, offsets, mount matrix and rate once; from then
 * on only the raw files are read. On each timer tick poll() checks through rescan() that those
 * files are still there, then read() converts the raw numbers to g on the device's axes. The text
 * helpers report a missing or malformed value as false, and calibrate() replaces it with a
 * default.
 */
#include "platform/sensors/IioAccelerometer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/io/TextLine.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* AXES[] = {"x", "y", "z"};

// A sysfs attribute is one short line; anything longer is not one of ours.
bool readAttribute(const fs::path& path, std::string& text) {
    std::ifstream in(path);
    if (!in)
        return false;
    char buffer[256];
    // A short file makes this read fail at its end, which is normal; gcount() tells how much
    // arrived.
    in.read(buffer, sizeof buffer);
    text = TextLine::trim(std::string(buffer, std::size_t(in.gcount())));
    return !text.empty();
}

// The whole text must be one finite number. On false `value` may already have been overwritten, as
// with "inf", so callers set their default after the failure, not before the call.
bool parseNumber(const std::string& text, double& value) {
    const std::string trimmed = TextLine::trim(text);
    const char* end = trimmed.data() + trimmed.size();
    auto [stop, failure] = std::from_chars(trimmed.data(), end, value);
    return failure == std::errc() && stop == end && std::isfinite(value);
}

// The axis's own attribute, else the shared one; false when neither holds a number.
bool readAxisNumber(const fs::path& folder, const char* axis, const char* what, double& value) {
    std::string text;
    // The shared file is tried when the axis's own is missing or empty, not when it holds text
    // that is no number.
    return (readAttribute(folder / (std::string("in_accel_") + axis + "_" + what), text) ||
            readAttribute(folder / (std::string("in_accel_") + what), text)) &&
           parseNumber(text, value);
}

bool isAccelerometer(const fs::path& folder) {
    // With an error code, a folder that has vanished counts as having no such file instead of
    // throwing.
    std::error_code ec;
    for (const char* axis : AXES)
        if (!fs::is_regular_file(folder / (std::string("in_accel_") + axis + "_raw"), ec))
            return false;
    return true;
}

}  // namespace

std::shared_ptr<IioAccelerometer> IioAccelerometer::find(const std::string& root, const std::string& name,
                                                         std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "the IIO devices folder " + root + " is not a folder";
        return nullptr;
    }
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        folders.push_back(it->path());
    // Directory order is unspecified, so sorting makes the choice repeatable. Paths compare as
    // text: "iio:device10" comes before "iio:device2".
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        if (!isAccelerometer(folder))
            continue;
        std::string deviceName;
        readAttribute(folder / "name", deviceName);
        if (!name.empty() && deviceName != name)
            continue;
        // The constructor is private, so make_shared cannot reach it.
        auto device = std::shared_ptr<IioAccelerometer>(new IioAccelerometer(folder.string(), deviceName));
        device->calibrate();
        return device;
    }
    error = name.empty() ? "no IIO accelerometer under " + root
                         : "no IIO accelerometer named \"" + name + "\" under " + root;
    return nullptr;
}

IioAccelerometer::IioAccelerometer(std::string folder, std::string name)
    : _folder(std::move(folder)), _name(std::move(name)) {}

IioAccelerometer::~IioAccelerometer() {
    stop();
}

namespace {

// "a, b, c" into three numbers.
bool parseRow(const std::string& text, double* row) {
    std::size_t from = 0;
    for (int column = 0; column < 3; ++column) {
        const std::size_t comma = text.find(',', from);
        const bool last = column == 2;
        // A comma must follow the first two numbers and none the third: "1, 0" fails at the second
        // column and "1, 0, 0, 0" at the third.
        if ((comma == std::string::npos) != last)
            return false;
        if (!parseNumber(text.substr(from, last ? std::string::npos : comma - from), row[column]))
            return false;
        from = comma + 1;
    }
    return true;
}

}  // namespace

bool IioAccelerometer::parseMatrix(const std::string& text, Matrix& matrix) {
    // Filled apart from `matrix`, which stays untouched when a later row turns out to be
    // malformed.
    Matrix parsed{};
    std::size_t from = 0;
    for (int row = 0; row < 3; ++row) {
        const std::size_t semicolon = text.find(';', from);
        const bool last = row == 2;
        if ((semicolon == std::string::npos) != last)
            return false;
        if (!parseRow(text.substr(from, last ? std::string::npos : semicolon - from), &parsed[row * 3]))
            return false;
        from = semicolon + 1;
    }
    matrix = parsed;
    return true;
}

void IioAccelerometer::calibrate() {
    const fs::path folder(_folder);
    for (int axis = 0; axis < 3; ++axis) {
        if (!readAxisNumber(folder, AXES[axis], "scale", _scale[axis]))
            _scale[axis] = 1;
        if (!readAxisNumber(folder, AXES[axis], "offset", _offset[axis]))
            _offset[axis] = 0;
    }
    std::string text;
    if (!(readAttribute(folder / "in_accel_mount_matrix", text) ||
          readAttribute(folder / "mount_matrix", text)) ||
        !parseMatrix(text, _mount))
        _mount = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double rate = 0;
    if (!((readAttribute(folder / "in_accel_sampling_frequency", text) ||
           readAttribute(folder / "sampling_frequency", text)) &&
          parseNumber(text, rate) && rate > 0))
        rate = DEFAULT_RATE_HZ;
    // A rate of 50 Hz gives 20 ms, and 400 Hz is capped to 200, giving 5 ms.
    _pollMs = std::max<std::int64_t>(1, std::llround(1000 / std::min(rate, MAX_RATE_HZ)));
}

bool IioAccelerometer::read(AccelerometerReading& reading) const {
    const fs::path folder(_folder);
    double chip[3];
    for (int axis = 0; axis < 3; ++axis) {
        std::string text;
        double raw = 0;
        if (!readAttribute(folder / (std::string("in_accel_") + AXES[axis] + "_raw"), text) ||
            !parseNumber(text, raw))
            return false;
        // The offset is in raw units, so it is added before scaling: raw 1024, offset 0 and scale
        // 0.0095768 give about 1 g.
        chip[axis] = (raw + _offset[axis]) * _scale[axis] / STANDARD_GRAVITY;
    }
    double* out[] = {&reading.x, &reading.y, &reading.z};
    for (int row = 0; row < 3; ++row) {
        // Each matrix row makes one device axis. With "0, -1, 0; 1, 0, 0; 0, 0, 1", chip values
        // (0.5, 0, 0.8) become (0, 0.5, 0.8). If a later row fails, `reading` is already partly
        // written, so use it only when the result is true.
        const double value =
            _mount[row * 3] * chip[0] + _mount[row * 3 + 1] * chip[1] + _mount[row * 3 + 2] * chip[2];
        if (!std::isfinite(value) || std::abs(value) > MAX_G)
            return false;
        *out[row] = value;
    }
    return true;
}

std::string IioAccelerometer::hint() const {
    return _vanished ? "El acelerómetro del equipo no responde. La cuenta sigue cuando vuelva." : "";
}

void IioAccelerometer::start() {
    // Cancels an earlier timer first, so that starting twice does not leave two running.
    stop();
    _timer = Scheduler::instance().setInterval(_pollMs, [this] { poll(); });
}

void IioAccelerometer::stop() {
    if (_timer) {
        Scheduler::instance().cancel(_timer);
        _timer = 0;
    }
}

void IioAccelerometer::rescan() {
    const bool present = isAccelerometer(_folder);
    // Equal flags mean the state has flipped: files present while marked vanished, or absent while
    // not. Only then is a change announced.
    if (present == _vanished) {
        _vanished = !present;
        changed();
    }
}

void IioAccelerometer::poll() {
    // The timer keeps running while the device is gone, so this check also notices its return. A
    // failed read with the files still present just skips that reading.
    rescan();
    AccelerometerReading reading;
    if (!_vanished && read(reading)) {
        reading.timeMs = Scheduler::instance().now();
        emit(reading);
    }
}

}  // namespace platform
