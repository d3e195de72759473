#pragma once

#include <cstdint>
#include <string>

// One registered message type: its name, its text colour (0xRRGGBB) and whether the log pane
// shows its messages (on when created; the type pane's check boxes switch it).
class Q3VX_ConsoleType {
public:
    Q3VX_ConsoleType(std::string id, std::uint32_t color) : _id(std::move(id)), _color(color) {}

    const std::string& id() const { return _id; }
    std::uint32_t color() const { return _color; }
    bool value() const { return _value; }
    void setValue(bool value) { _value = value; }

private:
    std::string _id;
    std::uint32_t _color;
    bool _value = true;
};
