#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/system/debug/console/components/IWatchable.h"
#include "platform/display/Clip.h"

class Q3VX_GenericButton;
class Q3VX_GenericInputTextField;
class Q3VX_ConsoleElement_Log;
class Q3VX_ConsoleElement_Type;
class Q3VX_ConsoleElement_Watch;

// The console's elements area: the log page with the type filter, the watch page (two overlapping
// tab pages, the one drawn in front is open), the log pause and resume buttons and the command line.
//
// The command line takes "#key" or "#key:param_1,...,param_n" and sends the key through the
// messenger with the parameters as a std::vector<std::string> payload (empty for "#key"). Anything
// else is logged as a malformed command and nothing is sent, except the bare help key "help" that
// the prompt tells the user to type: it is the help command "#help", which logs HELP_TEXT and then
// the messenger's list of console keys.
//
// Missing "mcTypes", "mcLogTab" or "mcWatchTab" leave that part out without a log; a missing
// elements clip is reported on the debug output and leaves the whole area out.
class Q3VX_ConsoleElementsController : public ICommonBehaviour {
public:
    static constexpr const char* WINDOW_ELEMENTS_TYPES = "mcTypes";
    static constexpr const char* WINDOW_ELEMENTS_LOG_TAB = "mcLogTab";
    static constexpr const char* WINDOW_ELEMENTS_WATCH_TAB = "mcWatchTab";
    static constexpr const char* WINDOW_ELEMENTS_TAB_BUTTON = "mcTabButton";
    static constexpr const char* WINDOW_ELEMENTS_INPUT_BOX = "mcCommandInputbox";
    static constexpr const char* WINDOW_LOG_PAUSE = "mcButtonLogPause";
    static constexpr const char* WINDOW_LOG_PLAY = "mcButtonLogPlay";
    static constexpr const char* WINDOW_FOCUSIN_TEXT = "#";
    static const std::string WINDOW_FOCUSOUT_TEXT;
    // Logged first by the help command ("help" or "#help"), before the messenger lists the keys.
    static constexpr const char* HELP_TEXT =
        "Commands are typed as '#key' or '#key:param_1,param_2,...,param_n'; the keys are:";

    explicit Q3VX_ConsoleElementsController(std::shared_ptr<platform::Clip> source);
    ~Q3VX_ConsoleElementsController() override;

    // Refreshes the open watch windows.
    void update() override;
    // The log pane's refresh with the current log-pause flag.
    void updateMsg();
    void updateTypes();
    void addWatch(const std::shared_ptr<IWatchable>& object, const std::string& name,
                  const std::vector<std::string>& vars);
    void removeWatch(const std::shared_ptr<IWatchable>& object);
    // Runs a command line text; see the class comment.
    void executeCommand(const std::string& command);
    void destroy() override;

    bool pausedLog() const { return _pausedLog; }
    const std::shared_ptr<Q3VX_GenericInputTextField>& commandLine() const { return _inputText; }
    Q3VX_ConsoleElement_Log* logPane() const { return _log.get(); }
    Q3VX_ConsoleElement_Type* typePane() const { return _types.get(); }
    Q3VX_ConsoleElement_Watch* watchPane() const { return _watch.get(); }

private:
    void onCommandLine(const std::string& kind, Q3VX_GenericInputTextField* field);
    void onTab(const std::string& kind, Q3VX_GenericButton* button);
    void onLogButton(const std::string& kind, Q3VX_GenericButton* button);
    void onTypesChanged();
    void showLogButtons();

    std::shared_ptr<platform::Clip> _source;
    std::shared_ptr<Q3VX_GenericInputTextField> _inputText;
    std::unique_ptr<Q3VX_ConsoleElement_Type> _types;
    std::unique_ptr<Q3VX_ConsoleElement_Log> _log;
    std::unique_ptr<Q3VX_ConsoleElement_Watch> _watch;
    std::shared_ptr<Q3VX_GenericButton> _logTabButton;
    std::shared_ptr<Q3VX_GenericButton> _watchTabButton;
    std::shared_ptr<Q3VX_GenericButton> _logPauseButton;
    std::shared_ptr<Q3VX_GenericButton> _logPlayButton;
    bool _pausedLog = false;
};
