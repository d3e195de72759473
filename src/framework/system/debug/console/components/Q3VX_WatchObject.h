#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/ICommonBehaviour.h"
#include "framework/system/debug/console/components/Q3VX_WatchObjectStruct.h"
#include "platform/display/Clip.h"

class Q3VX_GenericButton;
class Q3VX_GenericButtonWithText;
namespace platform {
class TextField;
}

// One row of the watch pane: the registration's name in "tfText" and a "Show" and a "Hide" button,
// which report (action, row id) to the pane.
class Q3VX_WatchObject : public ICommonBehaviour {
public:
    using Callback = std::function<void(const std::string& action, const std::string& rowId)>;

    static constexpr const char* WATCH_VAR_SHOW = "mcButtonShow";
    static constexpr const char* WATCH_VAR_HIDE = "mcButtonHide";

    Q3VX_WatchObject(std::shared_ptr<platform::Clip> source, std::shared_ptr<Q3VX_WatchObjectStruct> object,
                     std::string id, Callback callback);
    ~Q3VX_WatchObject() override;

    const std::string& id() const { return _id; }

    void update() override {}
    void destroy() override;

private:
    void onButton(const std::string& kind, Q3VX_GenericButton* button);

    std::shared_ptr<platform::Clip> _source;
    std::string _id;
    Callback _callback;
    std::shared_ptr<Q3VX_WatchObjectStruct> _object;
    std::shared_ptr<platform::TextField> _tf;
    std::shared_ptr<Q3VX_GenericButtonWithText> _showButton;
    std::shared_ptr<Q3VX_GenericButtonWithText> _hideButton;
};
