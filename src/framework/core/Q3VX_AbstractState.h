#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/Q3VX_AbstractStateParameters.h"
#include "framework/core/Q3VX_StateTypes.h"

class Q3VX_AbstractGameLoop;
class Q3VX_AbstractLoaderProgress;
class Q3VX_StateClass;
namespace platform {
class Event;
}

// The base of every screen. The loop builds a state through its Q3VX_StateClass, which runs the
// constructor and then create(): a base constructor cannot reach an override, so create() runs
// right after the most derived constructor has finished, before anyone else sees the state.
//
// A subclass replaces create() (build the screen), update() (per-tick work) and destroy()
// (teardown; call the base version last). The status starts as READY.
//
// Preloading: loadResources makes the state LOADING, shows a progress display if asked (the one
// given, or a Q3VX_DefaultLoaderProgress), and asks the registry (Q3VX_Loader) for the items; once
// every one of them is COMPLETE the display is destroyed, the state is READY again and
// loadResourcesComplete runs, possibly within the loadResources call when all were complete
// already. An item that ends in ERROR keeps the state LOADING until it is destroyed.
class Q3VX_AbstractState : public ICommonBehaviour {
public:
    explicit Q3VX_AbstractState(std::shared_ptr<Q3VX_AbstractStateParameters> params);
    ~Q3VX_AbstractState() override;

    void update() override {}
    // Base version: stops listening for the registry's completion notices.
    void destroy() override;

    // Starts preloading the registry items of `ids`; without `implementPreload` no display is used,
    // even one passed in.
    void loadResources(const std::vector<std::int32_t>& ids, bool implementPreload,
                       std::shared_ptr<Q3VX_AbstractLoaderProgress> loaderProgress = nullptr);

    // A Q3VX_StateTypes value.
    std::int32_t state() const { return _state; }

    // Framework-internal: called by the loop right after update() on every tick; refreshes the
    // preloading display while the state is LOADING, nothing for a READY state.
    virtual void updateProgress();

protected:
    // The screen builds itself here. Empty in the base class.
    virtual void create() {}
    // Runs once when every preloaded item is complete. Empty in the base class.
    virtual void loadResourcesComplete() {}

    std::int32_t _state = Q3VX_StateTypes::READY;
    std::shared_ptr<Q3VX_AbstractStateParameters> _params;
    // The loop taken from the record; nullptr when the record named none.
    Q3VX_AbstractGameLoop* _gameLoop = nullptr;

    std::vector<std::int32_t> _itemsLoaderIds;
    bool _implementPreload = false;
    std::shared_ptr<Q3VX_AbstractLoaderProgress> _loaderProgress;

private:
    friend class Q3VX_StateClass;
    void onItemComplete(platform::Event& event);
    void stopListening();

    std::uint64_t _loaderListener = 0;
};
