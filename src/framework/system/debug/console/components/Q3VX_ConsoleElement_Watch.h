#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/system/debug/console/components/IWatchable.h"
#include "platform/display/Clip.h"
#include "platform/display/Rect.h"

class Q3VX_GenericButton;
class Q3VX_GenericDragButton;
class Q3VX_WatchObject;
class Q3VX_WatchObjectStruct;
class Q3VX_WatchObjectWindow;

// The watch page of the console: the registered objects, twelve rows at a time with a scroll bar,
// each with "Show" (opens or raises the object's watch window) and "Hide". Windows are kept once
// made, keyed by the row id that made them, and updated on every console refresh.
//
// Without a page clip it logs "Source Null" and stays inert.
class Q3VX_ConsoleElement_Watch : public ICommonBehaviour {
public:
    static constexpr const char* WATCH_VAR_PREFIX = "mcWatchVar_";
    static constexpr const char* BUTTON_BAR = "mcWatchBarButton";
    static constexpr const char* BUTTON_BAR_UP = "mcWatchBarButtonUp";
    static constexpr const char* BUTTON_BAR_DOWN = "mcWatchBarButtonDown";
    static constexpr std::int32_t TOTAL_WATCH_VAR = 12;
    static constexpr platform::Rect SCROLL_BOUNDS{414.5, 33.4, 0, 180.9};

    explicit Q3VX_ConsoleElement_Watch(std::shared_ptr<platform::Clip> source);
    ~Q3VX_ConsoleElement_Watch() override;

    void addWatch(const std::shared_ptr<IWatchable>& object, const std::string& name,
                  const std::vector<std::string>& vars);
    void removeWatch(const std::shared_ptr<IWatchable>& object);

    // Rewrites every watch window made so far, shown or hidden.
    void update() override;
    void destroy() override {}

    bool isInert() const { return !_source; }
    std::int32_t index() const { return _index; }
    const std::vector<std::shared_ptr<Q3VX_WatchObjectStruct>>& watchElements() const {
        return _watchElements;
    }
    const std::vector<std::shared_ptr<Q3VX_WatchObject>>& watchVars() const { return _watchVars; }
    const std::vector<std::shared_ptr<Q3VX_WatchObjectWindow>>& watchVarWindows() const {
        return _watchVarWindows;
    }

private:
    void updateWatchList(std::int32_t first = 0);
    void updatePosition();
    void onScroll(const std::string& kind, Q3VX_GenericButton* button);
    void onRow(const std::string& action, const std::string& rowId);

    std::shared_ptr<platform::Clip> _source;
    std::shared_ptr<Q3VX_GenericDragButton> _barButton;
    std::shared_ptr<Q3VX_GenericButton> _barButtonUp;
    std::shared_ptr<Q3VX_GenericButton> _barButtonDown;
    std::int32_t _index = 0;
    std::vector<std::shared_ptr<Q3VX_WatchObjectStruct>> _watchElements;
    std::vector<std::shared_ptr<Q3VX_WatchObject>> _watchVars;
    std::vector<std::shared_ptr<Q3VX_WatchObjectWindow>> _watchVarWindows;
};
