#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sensors/Accelerometer.h"
#include "platform/time/Scheduler.h"

namespace platform {

// A Linux industrial-I/O accelerometer (2-in-1 laptops, tablets, Linux phones), read from sysfs.
// A device is a folder under the root (normally /sys/bus/iio/devices) that has in_accel_x_raw,
// in_accel_y_raw and in_accel_z_raw. Each axis is (raw + offset) × scale in m/s², the scale and
// offset taken from the axis's own file (in_accel_x_scale) or the shared one (in_accel_scale);
// no offset file means 0. Where the device gives a mount matrix (in_accel_mount_matrix or
// mount_matrix, "a, b, c; d, e, f; g, h, i") it turns the chip's axes into the device's, which are
// the axes of AccelerometerReading; then the values are divided by standard gravity.
//
// The raw files are read on a timer at the device's sampling frequency (in_accel_sampling_frequency
// or sampling_frequency), else at DEFAULT_RATE_HZ, at most MAX_RATE_HZ: sysfs reads are quick, and
// a timer keeps them off the frame's way. A reading that is not finite or beyond ±MAX_G is dropped.
// A device whose files can no longer be read (unplugged, driver unloaded) is reported, not fatal:
// isSupported() turns false and hint() says so; it comes back by itself when the files do.
class IioAccelerometer : public Accelerometer {
public:
    static constexpr const char* DEFAULT_ROOT = "/sys/bus/iio/devices";
    static constexpr double DEFAULT_RATE_HZ = 50;
    static constexpr double MAX_RATE_HZ = 200;
    static constexpr double MAX_G = 16;
    static constexpr double STANDARD_GRAVITY = 9.80665;

    using Matrix = std::array<double, 9>;  // row by row

    // The first device under `root` (in name order) with accelerometer files, and, when `name` is
    // not empty, whose `name` file says `name`. nullptr with `error` saying why when none is.
    static std::shared_ptr<IioAccelerometer> find(const std::string& root, const std::string& name,
                                                  std::string& error);
    ~IioAccelerometer() override;

    bool isSupported() const override { return !_vanished; }
    std::string label() const override { return "ACELERÓMETRO DEL EQUIPO"; }
    std::string hint() const override;
    bool isHardware() const override { return true; }
    void rescan() override;

    const std::string& folder() const { return _folder; }
    const std::string& name() const { return _name; }
    std::int64_t pollIntervalMs() const { return _pollMs; }
    // Reads the device once; false when its raw files cannot be read or give a dropped value.
    bool read(AccelerometerReading& reading) const;

    // "a, b, c; d, e, f; g, h, i" into a matrix; false for any other text.
    static bool parseMatrix(const std::string& text, Matrix& matrix);

protected:
    void start() override;
    void stop() override;

private:
    IioAccelerometer(std::string folder, std::string name);
    void calibrate();
    void poll();

    std::string _folder;
    std::string _name;
    std::array<double, 3> _scale{1, 1, 1};
    std::array<double, 3> _offset{0, 0, 0};
    Matrix _mount{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::int64_t _pollMs = 20;
    bool _vanished = false;
    Scheduler::Id _timer = 0;
};

}  // namespace platform
