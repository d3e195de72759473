#pragma once

#include <cstdint>
#include <string>

// One logged message; immutable once built.
class Q3VX_ConsoleMessage {
public:
    Q3VX_ConsoleMessage(std::string origin, std::string message, std::string typeMessage,
                        std::int32_t msgCount)
        : _origin(std::move(origin)),
          _message(std::move(message)),
          _typeMessage(std::move(typeMessage)),
          _msgCount(msgCount) {}

    // "Class::operation" of whoever logged it.
    const std::string& origin() const { return _origin; }
    const std::string& message() const { return _message; }
    // The type name; any text, registered or not.
    const std::string& typeMessage() const { return _typeMessage; }
    // The running number the console gave it.
    std::int32_t msgCount() const { return _msgCount; }

private:
    std::string _origin;
    std::string _message;
    std::string _typeMessage;
    std::int32_t _msgCount;
};
