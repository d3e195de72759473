#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/system/debug/console/Q3VX_ConsoleType.h"
#include "platform/display/Clip.h"
#include "platform/display/Rect.h"

class Q3VX_GenericButton;
class Q3VX_GenericDragButton;
class Q3VX_GenericCheckBoxWithText;

// The type filter of the console: the registered message types as check boxes, fifteen at a time
// with a scroll bar. A check box's state is its type's `value`, so filter flags survive scrolling
// and refreshing; pressing one sets the flag and calls the filter-change handler.
//
// Without a pane clip or a handler it logs and stays inert.
class Q3VX_ConsoleElement_Type : public ICommonBehaviour {
public:
    using ActionCallback = std::function<void()>;

    static constexpr const char* TYPE_PREFIX = "mcType_";
    static constexpr const char* BAR_BUTTON = "mcTypeBarButton";
    static constexpr const char* BAR_BUTTON_UP = "mcTypeBarButtonUp";
    static constexpr const char* BAR_BUTTON_DOWN = "mcTypeBarButtonDown";
    static constexpr std::int32_t MAX_TYPES = 15;
    static constexpr platform::Rect SCROLL_BOUNDS{102.5, 17.85, 0, 218.1};

    Q3VX_ConsoleElement_Type(std::shared_ptr<platform::Clip> source, ActionCallback actionCallback);
    ~Q3VX_ConsoleElement_Type() override;

    // Rebuilds the slots from the console's type list, starting at `first`.
    void updateTypes(std::int32_t first = 0);
    // Type id to filter flag, for every type read at the last slot refresh (empty before it).
    std::map<std::string, bool> getCheckBoxs() const;

    void update() override {}
    void destroy() override {}

    bool isInert() const { return !_source; }
    std::int32_t index() const { return _index; }
    const std::vector<std::shared_ptr<Q3VX_GenericCheckBoxWithText>>& typeCheckboxs() const {
        return _typeCheckboxs;
    }

private:
    void updatePosition();
    void onScroll(const std::string& kind, Q3VX_GenericButton* button);
    void onCheck(const std::string& kind, Q3VX_GenericButton* button);
    void hideSlots();

    std::shared_ptr<platform::Clip> _source;
    std::shared_ptr<Q3VX_GenericDragButton> _barButton;
    std::shared_ptr<Q3VX_GenericButton> _barButtonUp;
    std::shared_ptr<Q3VX_GenericButton> _barButtonDown;
    std::vector<std::shared_ptr<Q3VX_ConsoleType>> _types;
    std::int32_t _index = 0;
    std::vector<std::shared_ptr<Q3VX_GenericCheckBoxWithText>> _typeCheckboxs;
    ActionCallback _actionCallback;
};
