#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/IWindow.h"
#include "framework/system/debug/console/Q3VX_ConsoleMessage.h"
#include "framework/system/debug/console/Q3VX_ConsoleMessageTypes.h"
#include "framework/system/debug/console/Q3VX_ConsoleType.h"

// The log channel of the whole framework and app, and the home of the developer console.
//
// addLog keeps the last TOTAL_MSG messages, oldest first, each with a running number that only
// ever grows (clearing the list does not reset it). Nothing is printed anywhere: the console window
// and its panes display the list. Messages of the types "Error" and "Framework Error" ask the window
// to open, which it does only while a window exists and debugging is enabled.
//
// The console is a singleton: getInstance() builds it on first use and registers the six built-in
// types. The instance is published before its set-up runs, so a log issued while the console is
// being set up lands in the same list and never starts a second construction. A console built
// without the lock token reports it on the platform's debug output and stays unbuilt.
//
// The window, its game-loop controls and the panes are optional parts: while they do not exist,
// show() and hide() do nothing and the pane refreshes are skipped.
class Q3VX_Console : public ICommonBehaviour, public IWindow {
    struct Lock {
        explicit Lock() = default;
    };

public:
    using GameloopOperation = std::function<void()>;

    static constexpr std::int32_t TOTAL_MSG = 1000;

    static Q3VX_Console& getInstance();

    // Only getInstance() can hand over the lock token; any other construction is refused.
    explicit Q3VX_Console(const Lock* lock = nullptr);
    ~Q3VX_Console() override;
    Q3VX_Console(const Q3VX_Console&) = delete;
    Q3VX_Console& operator=(const Q3VX_Console&) = delete;

    // Appends a message; see the class comment.
    void addLog(const std::string& origin, const std::string& message,
                const std::string& type = Q3VX_ConsoleMessageTypes::LOG);
    // Registers a type and returns its name, or "Log" when the name is empty or only spaces.
    // The same name may be registered twice; it is then listed twice.
    std::string addMessageType(const std::string& name, std::uint32_t color);
    // Empties the message list; the numbering goes on where it was.
    void clearLog();

    // Write-only switch: whether the console window may be shown.
    void setDebugEnabled(bool value) { _debugEnabled = value; }

    // Shows the window if it exists and debugging is enabled; otherwise does nothing.
    void show() override;
    void hide() override;
    void update() override {}
    void destroy() override {}

    // Keeps each operation given; a missing one leaves the stored one in place. Once all three are
    // held, the window's play, pause and single-step controls call them.
    void setGameloopControl(GameloopOperation play, GameloopOperation pause, GameloopOperation nextStep);
    bool hasGameloopControl() const { return _playGameloop && _pauseGameloop && _nextStepGameloop; }
    // The stored game-loop operations (empty until handed over), for the window's controls.
    const GameloopOperation& playGameloop() const { return _playGameloop; }
    const GameloopOperation& pauseGameloop() const { return _pauseGameloop; }
    const GameloopOperation& nextStepGameloop() const { return _nextStepGameloop; }

    // Console-internal: the message list (oldest first) and the registered types, read by the panes.
    static const std::deque<Q3VX_ConsoleMessage>& messages() { return _messages; }
    static const std::vector<std::shared_ptr<Q3VX_ConsoleType>>& messagesTypes() { return _messagesType; }

    // Whether the console was built with the lock token and set up.
    bool isBuilt() const { return _built; }
    // The number the next message gets.
    std::int32_t msgCount() const { return _msgCount; }
    bool debugEnabled() const { return _debugEnabled; }

private:
    // Runs once the instance is reachable through getInstance().
    void setUp();
    void registerBuiltInTypes();
    // Hooks for the window's panes; they do nothing while the panes do not exist.
    void refreshLogPane();
    void refreshTypePane();
    bool hasWindow() const { return false; }

    static std::deque<Q3VX_ConsoleMessage> _messages;
    static std::vector<std::shared_ptr<Q3VX_ConsoleType>> _messagesType;

    bool _built = false;
    std::int32_t _msgCount = 0;
    bool _debugEnabled = true;
    // Opening the window can itself log an error (the stage may refuse it); this stops the loop.
    bool _showing = false;
    GameloopOperation _playGameloop;
    GameloopOperation _pauseGameloop;
    GameloopOperation _nextStepGameloop;
};
