/*
 * Keeps a bounded list of log messages and mirrors it in an optional window. addLog() is the hub:
 * it stores the message, asks show() to open the window for errors and then has the log pane
 * redrawn. getInstance() runs the set-up once and restarts a stopped refresh timer on later calls.
 * The timer and the key listener both lead to show() when the shortcut is down. Showing and
 * redrawing can log in their turn, so flags cut those loops short.
 */
#include "framework/system/debug/console/Q3VX_Console.h"

#include <algorithm>

#include <algorithm>

#include "framework/display/ui/Q3VX_SystemWindow.h"
#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/debug/console/Q3VX_ConsoleBar.h"
#include "framework/system/debug/console/Q3VX_ConsoleElementsController.h"
#include "framework/system/input/Q3VX_InputKeyboard.h"
#include "framework/system/input/Q3VX_KeyCodes.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/debug/DebugOutput.h"
#include "platform/display/Clip.h"

// Both lists belong to the class, so the static accessors can read them without an instance.
std::deque<Q3VX_ConsoleMessage> Q3VX_Console::_messages;
std::vector<std::shared_ptr<Q3VX_ConsoleType>> Q3VX_Console::_messagesType;

namespace {
// An empty string counts as blank, because all_of is true for an empty range. Only spaces are
// tested: a tab makes the text non-blank.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}
}  // namespace

Q3VX_Console& Q3VX_Console::getInstance() {
    // Never destroyed: the console lives to the end of the process, and its window, buttons and
    // timer must not be torn down after the stage and the scheduler they use.
    static Q3VX_Console* instance = nullptr;
    if (!instance) {
        static const Lock lock;
        instance = new Q3VX_Console(&lock);
        // Set up only now, so that logs issued during set-up reach this same instance.
        instance->setUp();
    } else if (instance->_built) {
        // A getInstance() call made during set-up also lands here, so the timer may be armed
        // before the window is complete; update() therefore tests for the controller.
        instance->startRefresh();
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
    // The window comes first so that each type registered next refreshes the type pane. In the
    // other order those refreshes would be dropped for want of a controller.
    buildWindow();
    registerBuiltInTypes();
    startRefresh();
    _shortcut = {Q3VX_KeyCodes::KEY_CRTL, Q3VX_KeyCodes::KEY_SHIFT, Q3VX_KeyCodes::KEY_C};
    // The keyboard is given the address of a member, which stays valid because this instance is
    // never destroyed.
    Q3VX_InputKeyboard::getInstance().suscribe(&_shortcutListener);
    _watchEnabled = true;
    _debugEnabled = true;
}

void Q3VX_Console::buildWindow() {
    // Without the artwork the window, buttons and panes all stay null, which is why the other
    // methods test them before use.
    _consoleMC = platform::ArtworkLibrary::app().instantiateAs<platform::Clip>(CONSOLE_SYMBOL);
    if (!_consoleMC) {
        platform::DebugOutput::writeLine("Framework.ERROR: There is not source for the console.");
        return;
    }
    _window = Q3VX_SystemWindow::build<Q3VX_SystemWindow>(WINDOW_ID, _consoleMC);
    // Left and top margins that keep the panel clear of the screen's edges.
    _window->setPosition(20, 24);

    auto bar = _consoleMC->getChildAs<platform::Clip>(WINDOW_BAR);
    _elementsMC = _consoleMC->getChildAs<platform::Clip>(WINDOW_ELEMENTS);
    _colapseButton = std::make_shared<Q3VX_GenericButton>(
        WINDOW_BAR_COLAPSE, _consoleMC->getChildAs<platform::Clip>(WINDOW_BAR_COLAPSE),
        [this](const std::string& kind, Q3VX_GenericButton* button) { onColapse(kind, button); });
    _bar = std::make_unique<Q3VX_ConsoleBar>(bar);
    _elementsController = std::make_unique<Q3VX_ConsoleElementsController>(_elementsMC);

    // The four control buttons share one handler; it tells them apart by the name given here,
    // which becomes the button's id.
    auto control = [this](const std::string& kind, Q3VX_GenericButton* button) { onControl(kind, button); };
    auto controlButton = [&](const char* name) {
        return std::make_shared<Q3VX_GenericButton>(name, _consoleMC->getChildAs<platform::Clip>(name),
                                                    control);
    };
    _nextStepButton = controlButton(GAMELOOP_NEXT_STEP);
    // Play and single step start disabled, as they are after play is pressed: the loop counts as
    // running until pause is pressed.
    _nextStepButton->setEnabled(false);
    _nextStepButton->hide();
    _pauseButton = controlButton(GAMELOOP_PAUSE);
    _pauseButton->hide();
    _playButton = controlButton(GAMELOOP_PLAY);
    _playButton->setEnabled(false);
    _playButton->hide();
    _clearButton = controlButton(MESSAGES_CLEAR_BUTTON);
    if (hasGameloopControl())
        showGameloopControls();
}

void Q3VX_Console::startRefresh() {
    auto& scheduler = platform::Scheduler::instance();
    // Zero means no timer has been armed yet. A stored id must also still be known to the
    // scheduler, otherwise a new interval replaces it; repeated calls thus keep a single interval
    // running.
    if (_refreshTimer && scheduler.isScheduled(_refreshTimer))
        return;
    // The console lives until the end of the process; the timer never outlives it.
    _refreshTimer = scheduler.setInterval(REFRESH_MS, [this] { update(); });
}

void Q3VX_Console::update() {
    // While the keys are held this asks for the window at each tick, so a window hidden meanwhile
    // opens again.
    if (!_shortcut.empty() && Q3VX_InputKeyboard::getInstance().isComboDown(_shortcut))
        show();
    if (_elementsController)
        _elementsController->update();
}

// Receivers hear of a press before the keyboard counts the key as down, so the pressed key is
// taken as down here.
void Q3VX_Console::ShortcutListener::onKeyDown(std::int32_t keyCode) {
    const std::vector<std::uint32_t>& shortcut = _console._shortcut;
    const auto pressed = static_cast<std::uint32_t>(keyCode);
    if (shortcut.empty() || std::find(shortcut.begin(), shortcut.end(), pressed) == shortcut.end())
        return;
    const Q3VX_InputKeyboard& keyboard = Q3VX_InputKeyboard::getInstance();
    // With Ctrl+Shift+C, pressing C while the other two are held checks Ctrl and Shift on the
    // keyboard and skips C. The order of the presses doesn't matter, since whichever key comes
    // last is the one skipped.
    for (std::uint32_t key : shortcut)
        if (key != pressed && !keyboard.isKeyDown(key))
            return;
    _console.show();
}

// Once the controller is gone, pane refreshes and watch calls do nothing, while addLog() goes on
// storing messages. The timer isn't stopped here, and update() simply skips the missing
// controller.
void Q3VX_Console::destroy() {
    if (_bar)
        _bar->destroy();
    _bar.reset();
    if (_elementsController)
        _elementsController->destroy();
    _elementsController.reset();
    for (auto* button : {&_playButton, &_pauseButton, &_nextStepButton, &_clearButton})
        if (*button)
            (*button)->destroy();
}

void Q3VX_Console::addWatch(const std::shared_ptr<IWatchable>& object, const std::string& name,
                            const std::vector<std::string>& vars) {
    // The refusal is a framework error, so it can also open the window. With watching on but no
    // panes, the call is dropped without a log.
    if (!_watchEnabled) {
        addLog("Console::addWatch", "Watch is disabled", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    if (_elementsController)
        _elementsController->addWatch(object, name, vars);
}

void Q3VX_Console::removeWatch(const std::shared_ptr<IWatchable>& object) {
    if (!_watchEnabled) {
        addLog("Console::removeWatch", "Watch is disabled", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    if (_elementsController)
        _elementsController->removeWatch(object);
}

void Q3VX_Console::setShortcut(const std::vector<std::uint32_t>& keyCodes) {
    if (!keyCodes.empty())
        _shortcut = keyCodes;
}

bool Q3VX_Console::isShown() const {
    return _window && _window->parent() != nullptr;
}

void Q3VX_Console::showGameloopControls() {
    for (auto* button : {&_playButton, &_pauseButton, &_nextStepButton})
        if (*button)
            (*button)->show();
}

void Q3VX_Console::onColapse(const std::string& kind, Q3VX_GenericButton*) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN || !_elementsMC)
        return;
    // Visibility is flipped before the position is chosen, so y belongs to the new state:
    // collapsing visible elements moves the buttons to 6, expanding them again puts the buttons
    // back at 27.6.
    _elementsMC->setVisible(!_elementsMC->visible());
    const double y = _elementsMC->visible() ? GAMELOOP_SHOW_Y : GAMELOOP_CLOSE_Y;
    for (auto* button : {&_playButton, &_pauseButton, &_nextStepButton, &_clearButton})
        if (*button && (*button)->source())
            (*button)->source()->setY(y);
}

void Q3VX_Console::onControl(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN)
        return;
    const std::string& id = button->id();
    // In each branch the buttons change state before the operation runs, so the operation already
    // finds them in their new state.
    if (id == GAMELOOP_PAUSE) {
        _pauseButton->setEnabled(false);
        _playButton->setEnabled(true);
        _nextStepButton->setEnabled(true);
        if (_pauseGameloop)
            _pauseGameloop();
    } else if (id == GAMELOOP_NEXT_STEP) {
        // A single step leaves the loop counted as paused: play is available, pause is not, and
        // the step button stays enabled for another step.
        _pauseButton->setEnabled(false);
        _playButton->setEnabled(true);
        if (_nextStepGameloop)
            _nextStepGameloop();
    } else if (id == GAMELOOP_PLAY) {
        _pauseButton->setEnabled(true);
        _playButton->setEnabled(false);
        _nextStepButton->setEnabled(false);
        if (_playGameloop)
            _playGameloop();
    } else if (id == MESSAGES_CLEAR_BUTTON) {
        clearLog();
    }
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
    // Making room before appending caps the list at 1000. The first thousand messages are numbered
    // 0 to 999; the next one gets 1000 and pushes out number 0, leaving 1 to 1000.
    if (static_cast<std::int32_t>(_messages.size()) >= TOTAL_MSG)
        _messages.pop_front();
    _messages.emplace_back(origin, message, type, _msgCount);
    // Only the two error types open the window; warnings are just listed.
    if (type == Q3VX_ConsoleMessageTypes::ERROR || type == Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR)
        show();
    ++_msgCount;
    refreshLogPane();
}

// The returned name is meant to be passed to addLog() as the type. A blank name yields the "Log"
// type, so the caller still holds a usable one, and the error logged for it may open the window.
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

// A refused call is not remembered. Errors logged before the stage has its layers stay in the
// list, but the window opens only on a later error, shortcut press or direct call.
void Q3VX_Console::show() {
    // Showing can log an error (the stage refuses the window before it is initialised), and that
    // error asks to show the window again: the guard ends the loop.
    if (_showing || !hasWindow() || !_debugEnabled)
        return;
    // Before the stage has its layers the window has nowhere to go; asking would only log a refusal
    // for every error logged during start-up.
    if (!Q3VX_Stage::getInstance().layer(static_cast<std::int32_t>(Q3VX_StageLayerTypes::SYSTEM)))
        return;
    _showing = true;
    _window->show();
    _showing = false;
}

// Hiding doesn't depend on the debug switch, so a window left open when debugging is turned off
// can still be closed.
void Q3VX_Console::hide() {
    if (_window)
        _window->hide();
}

void Q3VX_Console::setGameloopControl(GameloopOperation play, GameloopOperation pause,
                                      GameloopOperation nextStep) {
    if (play)
        _playGameloop = std::move(play);
    if (pause)
        _pauseGameloop = std::move(pause);
    if (nextStep)
        _nextStepGameloop = std::move(nextStep);
    // The operations may arrive over several calls. If the first brings play and pause, the
    // controls stay hidden; a second with the single step completes the set and shows them. A
    // stored operation can be replaced but not emptied this way.
    if (hasGameloopControl())
        showGameloopControls();
}

// A refresh can log (a row whose artwork is missing, say), and every log asks for a refresh: the
// nested request is dropped, and the message shows with the next refresh.
void Q3VX_Console::refreshLogPane() {
    if (!_elementsController || _refreshingLog)
        return;
    _refreshingLog = true;
    _elementsController->updateMsg();
    _refreshingLog = false;
}

void Q3VX_Console::refreshTypePane() {
    // This flag is separate from the log pane's, so a message logged while the types are being
    // redrawn can still refresh the log pane.
    if (!_elementsController || _refreshingTypes)
        return;
    _refreshingTypes = true;
    _elementsController->updateTypes();
    _refreshingTypes = false;
}
