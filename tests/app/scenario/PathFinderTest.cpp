/*
 * Checks how a slash-separated path picks an object from the display tree. The fixture builds a
 * small tree with three objects called btnOk, in a panel, above that panel and in a dialog on a
 * higher layer, so the result shows which match wins. Names along the path may skip levels, as
 * "btnOk" alone finds a nested button. Layers can be named like any other object.
 */
#include "app/scenario/PathFinder.h"

#include <gtest/gtest.h>

#include "framework/core/Q3VX_AbstractMain.h"
#include "framework/stage/Q3VX_Stage.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/DisplayContainer.h"

namespace {

std::shared_ptr<platform::DisplayContainer> node(const std::string& name, const std::string& symbol = "") {
    auto container = std::make_shared<platform::DisplayContainer>();
    container->setName(name);
    container->setSymbolName(symbol);
    return container;
}

class PathFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _main = std::make_shared<Q3VX_AbstractMain>(Q3VX_AbstractGameLoop::build<Q3VX_AbstractGameLoop>(0),
                                                    640, 1136);
        // The main goes onto the root before elements are added to the stage, since the searches
        // start at the root and reach the layers from there.
        _backend.root().addChild(_main);
        // BACKGROUND: screen (A_Main) with btnOk inside mcPanel, and a second btnOk drawn later.
        _screen = node("", "A_Main");
        _panel = node("mcPanel");
        _okInPanel = node("btnOk");
        _panel->addChild(_okInPanel);
        _screen->addChild(_panel);
        _okOnTop = node("btnOk");
        _screen->addChild(_okOnTop);
        Q3VX_Stage::getInstance().addElement(_screen, Q3VX_StageLayerTypes::BACKGROUND, true);
        // INTERFACE: a dialog with its own btnOk, drawn above every layer below it.
        _dialog = node("dialog", "A_Dialog");
        _okInDialog = node("btnOk");
        _dialog->addChild(_okInDialog);
        Q3VX_Stage::getInstance().addElement(_dialog, Q3VX_StageLayerTypes::INTERFACE, true);
    }
    // A new finder is made for the call, so changes to the tree between two searches count at
    // once.
    std::shared_ptr<platform::DisplayObject> find(const std::string& path, bool visibleOnly = false) {
        return PathFinder(&_backend.root()).find(path, visibleOnly);
    }

    platform::HeadlessBackend _backend;
    std::shared_ptr<Q3VX_AbstractMain> _main;
    std::shared_ptr<platform::DisplayContainer> _screen, _panel, _okInPanel, _okOnTop, _dialog, _okInDialog;
};

TEST_F(PathFinderTest, FindsTheTopmostMatchAlongThePath) {
    EXPECT_EQ(find("btnOk"), _okInDialog);
    EXPECT_EQ(find("BACKGROUND/btnOk"), _okOnTop);
    EXPECT_EQ(find("mcPanel/btnOk"), _okInPanel);
    EXPECT_EQ(find("A_Main/mcPanel/btnOk"), _okInPanel);
    // A symbol name counts only for objects without an instance name.
    EXPECT_EQ(find("A_Main"), _screen);
    EXPECT_EQ(find("A_Dialog"), nullptr);
    EXPECT_EQ(find("dialog/btnOk"), _okInDialog);
    EXPECT_EQ(find("INTERFACE"), Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::INTERFACE));
}

TEST_F(PathFinderTest, MissesAndInvisibleObjects) {
    // Besides unknown names and wrong nesting, an empty part counts as a miss: a double or
    // trailing slash is not skipped over.
    for (const char* path :
         {"btnNone", "mcPanel/dialog", "INTERFACE/mcPanel", "", "mcPanel//btnOk", "btnOk/"})
        EXPECT_EQ(find(path), nullptr) << path;
    _dialog->setVisible(false);
    EXPECT_EQ(find("btnOk"), _okInDialog);
    // The button in the dialog has not been hidden itself; its hidden parent is enough to rule it
    // out.
    EXPECT_EQ(find("btnOk", true), _okOnTop);
    _okOnTop->setVisible(false);
    EXPECT_EQ(find("btnOk", true), _okInPanel);
    // A later name is looked for under each match of the earlier one in turn.
    auto secondPanel = node("mcPanel");
    // The new panel is drawn above the first but is empty, so the search must go back to the older
    // panel instead of giving up.
    _screen->addChild(secondPanel);
    EXPECT_EQ(find("mcPanel/btnOk"), _okInPanel);
}

}  // namespace
