/*
 * Brings up the stage and the input singletons for an app's root container, at most once per
 * object. The constructor either calls initialise directly or waits for the container's own
 * ADDED_TO_STAGE event. Both routes end in initialise, which gives the keyboard, pointer and focus
 * chain the same display root.
 */
#include "framework/core/Q3VX_AbstractMain.h"

#include "framework/stage/Q3VX_Stage.h"
#include "framework/system/input/Q3VX_FocusChain.h"
#include "framework/system/input/Q3VX_InputKeyboard.h"
#include "framework/system/input/Q3VX_InputMouse.h"
#include "platform/display/DisplayRoot.h"

Q3VX_AbstractMain::Q3VX_AbstractMain(std::shared_ptr<Q3VX_AbstractGameLoop> gameLoop, std::int32_t stageWidth,
                                     std::int32_t stageHeight)
    : _gameLoop(std::move(gameLoop)), _stageWidth(stageWidth), _stageHeight(stageHeight) {
    if (isOnRoot()) {
        initialise();
        return;
    }
    // The listener belongs to this object, so it can never outlive it.
    _addedListener = addEventListener(platform::EventType::ADDED_TO_STAGE, [this](platform::Event& event) {
        // An event whose target is another display object must not start the set-up.
        if (event.target() == this)
            initialise();
    });
}

Q3VX_AbstractMain::~Q3VX_AbstractMain() = default;

void Q3VX_AbstractMain::initialise() {
    if (_initialised)
        return;
    auto self = std::static_pointer_cast<platform::DisplayContainer>(weak_from_this().lock());
    // The root object must be owned by a shared_ptr to carry the layers; wait for a later attach.
    if (!self)
        return;
    // Set only after the ownership check, so an attempt without an owner leaves both the flag and
    // the listener as they were.
    _initialised = true;
    if (_addedListener) {
        removeEventListener(_addedListener);
        _addedListener = 0;
    }
    platform::DisplayRoot* displayRoot = root();
    // The stage comes first, because the focus chain below is given its SYSTEM layer.
    Q3VX_Stage::getInstance().initStage(self, _stageWidth, _stageHeight);
    Q3VX_InputKeyboard::getInstance().init(displayRoot);
    Q3VX_InputMouse::getInstance().init(displayRoot);
    Q3VX_FocusChain::getInstance().init(displayRoot,
                                        Q3VX_Stage::getInstance().layer(Q3VX_StageLayerTypes::SYSTEM));
}
