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
#include "framework/system/debug/console/components/IWatchable.h"
#include "framework/system/input/IKeyPressed.h"
#include "platform/time/Scheduler.h"

namespace platform {
class Clip;
}
class Q3VX_SystemWindow;
class Q3VX_ConsoleBar;
class Q3VX_ConsoleElementsController;
class Q3VX_GenericButton;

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
// The window is a system window around an instance of the artwork "ConsoleMC": a title bar, a
// collapse button, the game-loop controls (play, pause, single step; shown once the loop has handed
// them over), a clear button and the elements area with the log, type and watch panes and the
// command line. It opens with show() (while debugging is enabled): from the shortcut (Ctrl+Shift+C
// unless replaced), from an error log, or from code. A refresh timer of its own (41 ms, not the game
// loop's, so it keeps going while the game is paused) polls the shortcut and rewrites the watch
// windows. The shortcut also acts on the press that completes it, so that a tap shorter than the
// refresh period, pressed and released between two polls, opens the window too. Without the artwork the
// console goes on as a log channel without a window.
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
    // The refresh step: opens the window while the shortcut is held, then updates the watch windows.
    void update() override;
    // Releases the bar, the elements area (with its panes and command line) and the control buttons.
    void destroy() override;

    // Keeps each operation given; a missing one leaves the stored one in place. Once all three are
    // held, the window's play, pause and single-step controls call them.
    void setGameloopControl(GameloopOperation play, GameloopOperation pause, GameloopOperation nextStep);
    bool hasGameloopControl() const { return _playGameloop && _pauseGameloop && _nextStepGameloop; }
    // The stored game-loop operations (empty until handed over), for the window's controls.
    const GameloopOperation& playGameloop() const { return _playGameloop; }
    const GameloopOperation& pauseGameloop() const { return _pauseGameloop; }
    const GameloopOperation& nextStepGameloop() const { return _nextStepGameloop; }

    // Watching objects (see Q3VX_ConsoleElement_Watch); logged and ignored while watching is off.
    void addWatch(const std::shared_ptr<IWatchable>& object, const std::string& name,
                  const std::vector<std::string>& vars);
    void removeWatch(const std::shared_ptr<IWatchable>& object);
    // Write-only switch: whether addWatch and removeWatch reach the watch pane (on at start).
    void setWatchEnabled(bool value) { _watchEnabled = value; }
    // Replaces the keys that open the window together; an empty list changes nothing.
    void setShortcut(const std::vector<std::uint32_t>& keyCodes);
    const std::vector<std::uint32_t>& shortcut() const { return _shortcut; }

    // The window's parts, for tests and tools (nullptr where the artwork lacks them).
    const std::shared_ptr<Q3VX_SystemWindow>& window() const { return _window; }
    const std::shared_ptr<platform::Clip>& consoleMC() const { return _consoleMC; }
    Q3VX_ConsoleElementsController* elementsController() const { return _elementsController.get(); }
    // Whether the window is on the stage now.
    bool isShown() const;

    static constexpr const char* WINDOW_BAR = "mcWindowBar";
    static constexpr const char* WINDOW_BAR_COLAPSE = "mcColapse";
    static constexpr const char* GAMELOOP_PLAY = "mcGameLoopPlay";
    static constexpr const char* GAMELOOP_PAUSE = "mcGameLoopPause";
    static constexpr const char* GAMELOOP_NEXT_STEP = "mcGameLoopNextStep";
    static constexpr const char* MESSAGES_CLEAR_BUTTON = "mcButtonClear";
    static constexpr const char* WINDOW_ELEMENTS = "mcWindowElements";
    static constexpr double GAMELOOP_SHOW_Y = 27.6;
    static constexpr double GAMELOOP_CLOSE_Y = 6;
    // The artwork symbol of the window and the window's id.
    static constexpr const char* CONSOLE_SYMBOL = "ConsoleMC";
    static constexpr const char* WINDOW_ID = "ConsoleWindow";
    // 1000 / 24, cut to whole milliseconds.
    static constexpr std::int64_t REFRESH_MS = 41;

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
    // Builds the window from the artwork; without it the console stays a log channel.
    void buildWindow();
    // Arms the refresh timer unless it is running (the scheduler may have been reset since).
    void startRefresh();
    // Pane refreshes; they do nothing while the panes do not exist, or while one is running.
    void refreshLogPane();
    void refreshTypePane();
    bool hasWindow() const { return _window != nullptr; }
    void showGameloopControls();
    void onColapse(const std::string& kind, Q3VX_GenericButton* button);
    void onControl(const std::string& kind, Q3VX_GenericButton* button);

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

    std::shared_ptr<platform::Clip> _consoleMC;
    std::shared_ptr<Q3VX_SystemWindow> _window;
    std::unique_ptr<Q3VX_ConsoleBar> _bar;
    std::shared_ptr<Q3VX_GenericButton> _colapseButton;
    std::shared_ptr<platform::Clip> _elementsMC;
    std::unique_ptr<Q3VX_ConsoleElementsController> _elementsController;
    std::shared_ptr<Q3VX_GenericButton> _playButton;
    std::shared_ptr<Q3VX_GenericButton> _pauseButton;
    std::shared_ptr<Q3VX_GenericButton> _nextStepButton;
    std::shared_ptr<Q3VX_GenericButton> _clearButton;
    std::vector<std::uint32_t> _shortcut;
    // Hears every key press, for the shortcut; subscribed for the life of the console.
    class ShortcutListener : public IKeyPressed {
    public:
        explicit ShortcutListener(Q3VX_Console& console) : _console(console) {}
        void onKeyDown(std::int32_t keyCode) override;
        void onKeyUp(std::int32_t) override {}

    private:
        Q3VX_Console& _console;
    };
    ShortcutListener _shortcutListener{*this};
    platform::Scheduler::Id _refreshTimer = 0;
    bool _watchEnabled = true;
    bool _refreshingLog = false;
    bool _refreshingTypes = false;
};
