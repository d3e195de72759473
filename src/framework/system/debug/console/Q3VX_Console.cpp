#include "framework/system/debug/console/Q3VX_Console.h"

#include <algorithm>

#include "platform/debug/DebugOutput.h"

std::deque<Q3VX_ConsoleMessage> Q3VX_Console::_messages;
std::vector<std::shared_ptr<Q3VX_ConsoleType>> Q3VX_Console::_messagesType;

namespace {
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}
}  // namespace

Q3VX_Console& Q3VX_Console::getInstance() {
    static std::unique_ptr<Q3VX_Console> instance;
    if (!instance) {
        static const Lock lock;
        instance = std::make_unique<Q3VX_Console>(&lock);
        // Set up only now, so that logs issued during set-up reach this same instance.
        instance->setUp();
    }
    return *instance;
}

Q3VX_Console::Q3VX_Console(const Lock* lock) {
    if (!lock) {
        platform::DebugOutput::writeLine(
            "FrameWork.ERROR:Q3VX_Console is a singleton class, use getInstance() instead.");
        return;
    }
    _built = true;
}

Q3VX_Console::~Q3VX_Console() = default;

void Q3VX_Console::setUp() {
    if (!_built)
        return;
    registerBuiltInTypes();
}

void Q3VX_Console::registerBuiltInTypes() {
    // Input before output: this is the order of the type pane.
    addMessageType(Q3VX_ConsoleMessageTypes::LOG, Q3VX_ConsoleMessageTypes::LOG_COLOR);
    addMessageType(Q3VX_ConsoleMessageTypes::ERROR, Q3VX_ConsoleMessageTypes::ERROR_COLOR);
    addMessageType(Q3VX_ConsoleMessageTypes::NETWORKING_INPUT,
                   Q3VX_ConsoleMessageTypes::NETWORKING_INPUT_COLOR);
    addMessageType(Q3VX_ConsoleMessageTypes::NETWORKING_OUTPUT,
                   Q3VX_ConsoleMessageTypes::NETWORKING_OUTPUT_COLOR);
    addMessageType(Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR,
                   Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR_COLOR);
    addMessageType(Q3VX_ConsoleMessageTypes::WARNING, Q3VX_ConsoleMessageTypes::WARNING_COLOR);
}

void Q3VX_Console::addLog(const std::string& origin, const std::string& message, const std::string& type) {
    if (static_cast<std::int32_t>(_messages.size()) >= TOTAL_MSG)
        _messages.pop_front();
    _messages.emplace_back(origin, message, type, _msgCount);
    if (type == Q3VX_ConsoleMessageTypes::ERROR || type == Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR)
        show();
    ++_msgCount;
    refreshLogPane();
}

std::string Q3VX_Console::addMessageType(const std::string& name, std::uint32_t color) {
    if (isBlank(name)) {
        addLog("Q3VX_Console:addMessageType", "Invalid type string", Q3VX_ConsoleMessageTypes::ERROR);
        return Q3VX_ConsoleMessageTypes::LOG;
    }
    _messagesType.push_back(std::make_shared<Q3VX_ConsoleType>(name, color));
    refreshTypePane();
    return name;
}

void Q3VX_Console::clearLog() {
    _messages.clear();
    refreshLogPane();
}

void Q3VX_Console::show() {
    // The window part puts the window on the SYSTEM layer here, inside the _showing guard.
    if (_showing || !hasWindow() || !_debugEnabled)
        return;
}

void Q3VX_Console::hide() {}

void Q3VX_Console::setGameloopControl(GameloopOperation play, GameloopOperation pause,
                                      GameloopOperation nextStep) {
    if (play)
        _playGameloop = std::move(play);
    if (pause)
        _pauseGameloop = std::move(pause);
    if (nextStep)
        _nextStepGameloop = std::move(nextStep);
}

void Q3VX_Console::refreshLogPane() {}

void Q3VX_Console::refreshTypePane() {}
