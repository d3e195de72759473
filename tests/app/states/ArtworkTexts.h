#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/ui/SubMenu.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

// Checks shared by the artwork tests of the screens: what a screen shows of its texts.
namespace artworktest {

inline void eachVisibleText(const platform::DisplayObject& object,
                            const std::function<void(const platform::TextField&)>& visit) {
    if (!object.visible())
        return;
    if (auto text = dynamic_cast<const platform::TextField*>(&object))
        visit(*text);
    if (auto container = dynamic_cast<const platform::DisplayContainer*>(&object))
        for (const auto& child : container->children())
            eachVisibleText(*child, visit);
}

// Each visible text fits its box (nothing is cut off) and stays between the side menu's bar and
// the banner strip; unless it rides on a strip that scrolls across the screen, it stays inside the
// screen's width too.
inline void expectTextsWhole(const platform::Clip& clip, const std::string& where, bool scrolling = false) {
    eachVisibleText(clip, [&](const platform::TextField& text) {
        SCOPED_TRACE(where + " \"" + text.text() + "\"");
        platform::Rect box = text.getBounds(&clip);
        if (!scrolling) {
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.x + box.width, 640);
        }
        EXPECT_GE(box.y, SubMenu::TOP_BAR_HEIGHT);
        EXPECT_LE(box.y + box.height, SubMenu::BANNERS_Y);
        EXPECT_LE(text.textWidth(), text.width());
        EXPECT_LE(text.textHeight(), text.height());
    });
}

}  // namespace artworktest
