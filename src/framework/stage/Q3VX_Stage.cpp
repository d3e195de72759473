/*
 * Stacks the layers on a root container, routes elements to them by layer id and gathers the
 * capture elements for pointer input. initStage() has to come first: until then adding and
 * removing are logged and refused, and layer() gives nullptr. The root is held weakly, so adding
 * and removing are refused again once it is gone.
 */
#include "framework/stage/Q3VX_Stage.h"

#include <algorithm>

#include "framework/stage/Q3VX_StageContainer.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/system/input/IMouseCapture.h"
#include "platform/display/DisplayRoot.h"

namespace {
// A framework error also asks the console to open its window, and that path calls back into
// layer() on this stage.
void logError(const char* origin, const char* message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}
}  // namespace

Q3VX_Stage& Q3VX_Stage::getInstance() {
    static const Lock lock;
    static Q3VX_Stage instance(&lock);
    return instance;
}

Q3VX_Stage::Q3VX_Stage(const Lock* lock) {
    if (!lock)
        logError("Q3VX_Stage::Q3VX_Stage", "Q3VX_Stage is a singleton class, use getInstance() instead");
}

void Q3VX_Stage::initStage(const std::shared_ptr<platform::DisplayContainer>& stage, std::int32_t stageWidth,
                           std::int32_t stageHeight) {
    // This weak reference does not keep the root alive; the caller has to.
    _stage = stage;
    _stageWidth = stageWidth;
    _stageHeight = stageHeight;
    // A second initialisation replaces the layers; the old ones leave their root.
    for (const auto& old : _layers)
        if (auto* parent = old->parent())
            parent->removeChild(old.get());
    _layers.clear();
    // The list holds strong references, so leaving it filled would keep elements of the old layers
    // alive.
    _mouseObjects.clear();
    // Only MIDDLE collects capture elements.
    for (std::int32_t id = 0; id < LAYER_COUNT; ++id)
        addLayer(id == static_cast<std::int32_t>(Q3VX_StageLayerTypes::MIDDLE));
    // With a null root each addLayer() call logs and adds nothing, so the list stays empty and the
    // stage counts as not initialised.
    _initialised = !_layers.empty();
}

// A layer's id is its index in _layers. Appending to the root and to the list in the same step
// keeps ids and stacking order in line.
void Q3VX_Stage::addLayer(bool mouseCaptureEnabled) {
    auto stage = _stage.lock();
    if (!stage) {
        logError("Q3VX_Stage::addLayer", "stage is null");
        return;
    }
    auto layer = std::make_shared<Q3VX_Layer>(mouseCaptureEnabled);
    stage->addChild(layer);
    _layers.push_back(layer);
}

bool Q3VX_Stage::addElement(const std::shared_ptr<platform::DisplayContainer>& element, std::int32_t layerId,
                            bool mouseEvents) {
    if (!_initialised || _stage.expired()) {
        logError("Q3VX_Stage::addElement", "stage is null");
        return false;
    }
    // A negative id is an error here, while removeElement() takes it as a request to search.
    if (layerId < 0 || layerId >= static_cast<std::int32_t>(_layers.size())) {
        logError("Q3VX_Stage::addElement", "layerId is out of range");
        return false;
    }
    return _layers[layerId]->addElement(element, mouseEvents);
}

bool Q3VX_Stage::removeElement(const std::shared_ptr<platform::DisplayContainer>& element,
                               std::int32_t layerId) {
    if (!_initialised || _stage.expired()) {
        logError("Q3VX_Stage::removeElement", "stage is null");
        return false;
    }
    if (layerId >= static_cast<std::int32_t>(_layers.size())) {
        logError("Q3VX_Stage::removeElement", "layerId is out of range");
        return false;
    }
    // Every negative id starts the search, not just -1. An element whose parent is the fourth
    // layer gives holder - begin = 3. Only direct children match, so an element nested in a
    // container is reported as not existing, as is a null one.
    if (layerId < 0) {
        auto holder = std::find_if(_layers.begin(), _layers.end(), [&](const auto& layer) {
            return element && element->parent() == layer.get();
        });
        if (holder == _layers.end()) {
            logError("Q3VX_Stage::removeElement", "the element doesn't exist");
            return false;
        }
        layerId = static_cast<std::int32_t>(holder - _layers.begin());
    }
    // Null gets this far only with an explicit layer id, and is refused without a log.
    if (!element)
        return false;
    return _layers[layerId]->removeElement(element);
}

const std::vector<std::shared_ptr<IMouseCapture>>& Q3VX_Stage::getMouseObjects() {
    _mouseObjects.clear();
    for (const auto& layer : _layers)
        if (layer->mouseCaptureEnabled())
            collect(*layer);
    // Collection runs from the bottom up. Children A, a group of B and C, then D are gathered as
    // A, B, C, D and handed out as D, C, B, A.
    std::reverse(_mouseObjects.begin(), _mouseObjects.end());
    return _mouseObjects;
}

void Q3VX_Stage::collect(const platform::DisplayContainer& container) {
    for (const auto& child : container.children()) {
        // The group test comes first, so a group is never listed itself. Containers of other types
        // are not searched for nested capture elements.
        if (auto group = std::dynamic_pointer_cast<Q3VX_StageContainer>(child)) {
            collect(*group);
            continue;
        }
        if (auto capture = std::dynamic_pointer_cast<IMouseCapture>(child); capture && capture->useMouse())
            _mouseObjects.push_back(std::move(capture));
    }
}

platform::DisplayRoot* Q3VX_Stage::realStage() const {
    auto stage = _stage.lock();
    return stage ? stage->root() : nullptr;
}

std::shared_ptr<Q3VX_Layer> Q3VX_Stage::layer(std::int32_t layerId) const {
    if (layerId < 0 || layerId >= static_cast<std::int32_t>(_layers.size()))
        return nullptr;
    return _layers[layerId];
}
