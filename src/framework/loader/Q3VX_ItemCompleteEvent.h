#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"

// The registry's notice that an item's load has ended, with the item's id and its status then
// (COMPLETE or ERROR).
class Q3VX_ItemCompleteEvent : public platform::Event {
public:
    Q3VX_ItemCompleteEvent(const std::string& type, std::int32_t id, std::int32_t status)
        : platform::Event(type), _id(id), _status(status) {}

    std::int32_t id() const { return _id; }
    std::int32_t status() const { return _status; }

private:
    std::int32_t _id;
    std::int32_t _status;
};
