/*
 * Connects the child clips of the elements area to the panes, buttons and command field, and
 * routes their events back into the controller. The constructor looks up each clip by name and
 * passes callbacks that call the private handlers; the public calls are forwarded to a pane if it
 * was built. The type pane's check boxes feed the log pane's filter, and a change in them
 * refreshes the log through updateMsg(). _pausedLog joins the log buttons to that refresh: the
 * buttons set it and updateMsg() passes it on. Text entered in the command field is parsed here
 * and leaves through the messenger.
 */
#include "framework/system/debug/console/Q3VX_ConsoleElementsController.h"

#include "framework/display/ui/components/Q3VX_GenericButton.h"
#include "framework/display/ui/components/Q3VX_GenericInputTextField.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/debug/console/Q3VX_ConsoleGenericConstants.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Log.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Type.h"
#include "framework/system/debug/console/components/Q3VX_ConsoleElement_Watch.h"
#include "framework/system/messenger/Q3VX_Messenger.h"
#include "platform/debug/DebugOutput.h"
#include "platform/display/TextField.h"

const std::string Q3VX_ConsoleElementsController::WINDOW_FOCUSOUT_TEXT =
    std::string("-_type ") + Q3VX_Messenger::HELP_MESSAGE + " to see all the commands_-";

namespace {
// Splits at every separator; an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    // The result always has at least one piece, so callers may use front() without a check.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        // After a trailing separator, start equals the text's length and the next round adds an
        // empty piece: "a:" gives "a" and "".
        start = at + 1;
    }
}
}  // namespace

// The callbacks capture this as a raw pointer, so the controller must outlive any event its
// buttons and field can still deliver.
Q3VX_ConsoleElementsController::Q3VX_ConsoleElementsController(std::shared_ptr<platform::Clip> source) {
    // Returning here leaves every pane, button and field pointer null, which is why the other
    // methods test them before use.
    if (!source) {
        platform::DebugOutput::writeLine("FrameWork.ERROR: source for 'ConsoleElementsController' is null");
        return;
    }
    _source = std::move(source);
    _pausedLog = false;

    auto logButton = [this](const std::string& kind, Q3VX_GenericButton* button) {
        onLogButton(kind, button);
    };
    _logPauseButton = std::make_shared<Q3VX_GenericButton>(
        WINDOW_LOG_PAUSE, _source->getChildAs<platform::Clip>(WINDOW_LOG_PAUSE), logButton);
    _logPlayButton = std::make_shared<Q3VX_GenericButton>(
        WINDOW_LOG_PLAY, _source->getChildAs<platform::Clip>(WINDOW_LOG_PLAY), logButton);
    // Matches _pausedLog being false: of the two log buttons, just pause is visible at the start.
    _logPlayButton->hide();

    // Stays null when the box or its text child is missing; the input field object is created
    // either way.
    std::shared_ptr<platform::TextField> commandField;
    if (auto box = _source->getChildAs<platform::Clip>(WINDOW_ELEMENTS_INPUT_BOX))
        commandField = box->getChildAs<platform::TextField>(Q3VX_ConsoleGenericConstants::MSG_TEXT);
    _inputText = std::make_shared<Q3VX_GenericInputTextField>(
        WINDOW_ELEMENTS_INPUT_BOX, commandField,
        [this](const std::string& kind, Q3VX_GenericInputTextField* field) { onCommandLine(kind, field); });
    _inputText->setText(WINDOW_FOCUSOUT_TEXT);

    auto tab = [this](const std::string& kind, Q3VX_GenericButton* button) { onTab(kind, button); };
    // The type pane must be built before the log pane, because the log's check list is chosen by
    // whether _types exists.
    if (auto typesClip = _source->getChildAs<platform::Clip>(WINDOW_ELEMENTS_TYPES))
        _types = std::make_unique<Q3VX_ConsoleElement_Type>(typesClip, [this] { onTypesChanged(); });
    if (auto logClip = _source->getChildAs<platform::Clip>(WINDOW_ELEMENTS_LOG_TAB)) {
        Q3VX_ConsoleElement_Log::CheckList checkList;
        if (_types) {
            // The raw pointer stays valid for the log pane's lifetime: _types is declared before
            // _log, so it is destroyed after it.
            checkList = [types = _types.get()] { return types->getCheckBoxs(); };
        } else {
            // Without the type pane every registered type keeps its own flag (all shown unless code
            // changes them), instead of a filter that would drop every message.
            checkList = [] {
                // The map is rebuilt at every call, so a flag changed with setValue() takes effect
                // at the next filtering.
                std::map<std::string, bool> flags;
                for (const auto& type : Q3VX_Console::messagesTypes())
                    flags.emplace(type->id(), type->value());
                return flags;
            };
        }
        _log = std::make_unique<Q3VX_ConsoleElement_Log>(logClip, checkList);
        // The tab button carries the page's clip name as its id; onTab() compares that id to tell
        // which page was asked for.
        _logTabButton = std::make_shared<Q3VX_GenericButton>(
            WINDOW_ELEMENTS_LOG_TAB, logClip->getChildAs<platform::Clip>(WINDOW_ELEMENTS_TAB_BUTTON), tab);
    }
    if (auto watchClip = _source->getChildAs<platform::Clip>(WINDOW_ELEMENTS_WATCH_TAB)) {
        _watch = std::make_unique<Q3VX_ConsoleElement_Watch>(watchClip);
        _watchTabButton = std::make_shared<Q3VX_GenericButton>(
            WINDOW_ELEMENTS_WATCH_TAB, watchClip->getChildAs<platform::Clip>(WINDOW_ELEMENTS_TAB_BUTTON),
            tab);
    }
}

// Defined here, where the pane classes are complete; the header just forward-declares them, and
// unique_ptr needs the full type to delete.
Q3VX_ConsoleElementsController::~Q3VX_ConsoleElementsController() = default;

void Q3VX_ConsoleElementsController::update() {
    if (_watch)
        _watch->update();
}

void Q3VX_ConsoleElementsController::updateMsg() {
    if (_log)
        _log->updateLog(_pausedLog);
}

void Q3VX_ConsoleElementsController::updateTypes() {
    if (_types)
        _types->updateTypes();
}

void Q3VX_ConsoleElementsController::addWatch(const std::shared_ptr<IWatchable>& object,
                                              const std::string& name, const std::vector<std::string>& vars) {
    if (_watch)
        _watch->addWatch(object, name, vars);
}

void Q3VX_ConsoleElementsController::removeWatch(const std::shared_ptr<IWatchable>& object) {
    if (_watch)
        _watch->removeWatch(object);
}

void Q3VX_ConsoleElementsController::onTypesChanged() {
    updateMsg();
}

void Q3VX_ConsoleElementsController::onCommandLine(const std::string& kind,
                                                   Q3VX_GenericInputTextField* field) {
    if (kind == Q3VX_GenericInputTextField::FOCUS_IN) {
        // Replaces the prompt with the leading "#", so the user types just the key and its
        // parameters.
        field->setText(WINDOW_FOCUSIN_TEXT);
    } else if (kind == Q3VX_GenericInputTextField::FOCUS_OUT) {
        field->setText(WINDOW_FOCUSOUT_TEXT);
    } else if (kind == Q3VX_GenericInputTextField::EVENT_ENTER_KEY) {
        // The command may log, and so refresh the panes; the field itself is kept alive by this copy.
        auto keep = _inputText;
        // Must run before the reset below, which overwrites the typed text.
        executeCommand(field->text());
        field->setText(WINDOW_FOCUSIN_TEXT);
    }
}

// "#spawn:3,7" splits into "#spawn" and "3,7", giving the key "spawn" and the parameters "3" and
// "7". "#spawn" sends an empty list, while "#spawn:" sends a list with one empty string. Text
// after a second colon is not read.
void Q3VX_ConsoleElementsController::executeCommand(const std::string& command) {
    // The prompt tells the user to type the help key itself, so the bare key asks for help too.
    std::vector<std::string> pieces =
        split(command == Q3VX_Messenger::HELP_MESSAGE ? "#" + command : command, ':');
    const std::string& keyPart = pieces.front();
    // The empty test comes first because front() on an empty string is undefined; an empty command
    // line ends up here too.
    if (keyPart.empty() || keyPart.front() != '#') {
        Q3VX_Console::getInstance().addLog(
            "Q3VX_ConsoleElementsController::executeCommand",
            "The command is incorrect, the format must be '#key' or '#key:param_1,param_2,...,param_n'",
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    const std::string key = keyPart.substr(1);
    std::vector<std::string> parameters;
    if (pieces.size() > 1)
        parameters = split(pieces[1], ',');
    // The messenger lists the keys; how to send one is said first.
    if (key == Q3VX_Messenger::HELP_MESSAGE)
        Q3VX_Console::getInstance().addLog("Q3VX_ConsoleElementsController::executeCommand", HELP_TEXT,
                                           Q3VX_ConsoleMessageTypes::LOG);
    // The payload is a std::vector<std::string>, and a receiver must any_cast to exactly that
    // type.
    Q3VX_Messenger::getInstance().sendMessage(key, std::any(parameters));
}

// Opens a page by changing the drawing order; neither page is hidden. Both pages must exist,
// otherwise there is nothing to swap and the click has no effect.
void Q3VX_ConsoleElementsController::onTab(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN || !_source)
        return;
    auto logPage = _source->getChildByName(WINDOW_ELEMENTS_LOG_TAB);
    auto watchPage = _source->getChildByName(WINDOW_ELEMENTS_WATCH_TAB);
    if (!logPage || !watchPage)
        return;
    const bool openLog = button->id() == WINDOW_ELEMENTS_LOG_TAB;
    auto& opened = openLog ? logPage : watchPage;
    auto& other = openLog ? watchPage : logPage;
    // A higher child index is drawn in front, so the requested page is already open. Swapping now
    // would send it to the back.
    if (_source->getChildIndex(opened.get()) > _source->getChildIndex(other.get()))
        return;
    _source->swapChildren(opened.get(), other.get());
    if (openLog) {
        showLogButtons();
    } else {
        // The log buttons are children of the elements clip, not of the log page, so covering that
        // page does not hide them. _pausedLog is left alone, and showLogButtons() uses it to bring
        // back the right button later.
        _logPauseButton->hide();
        _logPlayButton->hide();
    }
}

// Keeps one of the two buttons visible, the one for the action now possible: play while paused,
// pause while running.
void Q3VX_ConsoleElementsController::showLogButtons() {
    if (_pausedLog) {
        _logPauseButton->hide();
        _logPlayButton->show();
    } else {
        _logPlayButton->hide();
        _logPauseButton->show();
    }
}

// Changes the flag and the buttons but does not refresh the log; the new state reaches the pane at
// the next updateMsg().
void Q3VX_ConsoleElementsController::onLogButton(const std::string& kind, Q3VX_GenericButton* button) {
    if (kind != Q3VX_GenericButton::MOUSE_DOWN)
        return;
    if (button->id() == WINDOW_LOG_PAUSE)
        _pausedLog = true;
    else if (button->id() == WINDOW_LOG_PLAY)
        _pausedLog = false;
    else
        return;
    showLogButtons();
}

void Q3VX_ConsoleElementsController::destroy() {
    // Iterates over the addresses of the members, so no shared_ptr is copied; buttons that were
    // never built are skipped.
    for (auto* button : {&_logTabButton, &_watchTabButton, &_logPauseButton, &_logPlayButton})
        if (*button)
            (*button)->destroy();
    // The members are destroyed but not reset, so commandLine() and the pane accessors keep
    // returning the same objects afterwards.
    if (_inputText)
        _inputText->destroy();
    if (_types)
        _types->destroy();
    if (_log)
        _log->destroy();
    if (_watch)
        _watch->destroy();
}
