#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/stage/Q3VX_Layer.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"

namespace platform {
class DisplayRoot;
}
class IMouseCapture;

// The six layers every visible thing is placed on, stacked on the root object in id order
// (Q3VX_StageLayerTypes; only MIDDLE collects pointer-capture elements), the design size, and the
// pointer-capture list for the pointer input.
//
// A singleton: getInstance() builds it on first use. A construction without the lock token is
// logged and the object is built all the same.
class Q3VX_Stage : public ICommonBehaviour {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static constexpr std::int32_t LAYER_COUNT = 6;

    static Q3VX_Stage& getInstance();

    explicit Q3VX_Stage(const Lock* lock = nullptr);
    Q3VX_Stage(const Q3VX_Stage&) = delete;
    Q3VX_Stage& operator=(const Q3VX_Stage&) = delete;

    // Stores the root container and the design size and stacks the six layers on the root.
    void initStage(const std::shared_ptr<platform::DisplayContainer>& stage, std::int32_t stageWidth,
                   std::int32_t stageHeight);
    // Puts the element on top of a layer, its pointer events on or off (see Q3VX_Layer).
    bool addElement(const std::shared_ptr<platform::DisplayContainer>& element, std::int32_t layerId,
                    bool mouseEvents = false);
    // Takes the element off a layer; with the default -1, off the first layer that holds it.
    bool removeElement(const std::shared_ptr<platform::DisplayContainer>& element, std::int32_t layerId = -1);

    // The capture elements with useMouse on, top-most first. The list is the stage's own and is
    // rebuilt by the next call: use it at once.
    const std::vector<std::shared_ptr<IMouseCapture>>& getMouseObjects();

    std::int32_t stageWidth() const { return _stageWidth; }
    std::int32_t stageHeight() const { return _stageHeight; }
    // The platform's display root the root container is attached to, or nullptr.
    platform::DisplayRoot* realStage() const;
    // The layer of an id, or nullptr before initStage or for an id out of range.
    std::shared_ptr<Q3VX_Layer> layer(std::int32_t layerId) const;

    void update() override {}
    void destroy() override {}

private:
    void addLayer(bool mouseCaptureEnabled);
    void collect(const platform::DisplayContainer& container);

    std::vector<std::shared_ptr<Q3VX_Layer>> _layers;
    std::weak_ptr<platform::DisplayContainer> _stage;
    bool _initialised = false;
    std::vector<std::shared_ptr<IMouseCapture>> _mouseObjects;
    std::int32_t _stageWidth = 0;
    std::int32_t _stageHeight = 0;
};
