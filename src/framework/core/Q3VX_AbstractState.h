#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/Q3VX_AbstractStateParameters.h"
#include "framework/core/Q3VX_StateTypes.h"

class Q3VX_AbstractGameLoop;
class Q3VX_StateClass;

// The base of every screen. The loop builds a state through its Q3VX_StateClass, which runs the
// constructor and then create(): a base constructor cannot reach an override, so create() runs
// right after the most derived constructor has finished, before anyone else sees the state.
//
// A subclass replaces create() (build the screen), update() (per-tick work) and destroy()
// (teardown; call the base version last). The status starts as READY.
class Q3VX_AbstractState : public ICommonBehaviour {
public:
    explicit Q3VX_AbstractState(std::shared_ptr<Q3VX_AbstractStateParameters> params);
    ~Q3VX_AbstractState() override;

    void update() override {}
    void destroy() override;

    // A Q3VX_StateTypes value.
    std::int32_t state() const { return _state; }

    // Framework-internal: called by the loop right after update() on every tick; refreshes the
    // preloading display while the state is LOADING, nothing for a READY state.
    virtual void updateProgress();

protected:
    // The screen builds itself here. Empty in the base class.
    virtual void create() {}

    std::int32_t _state = Q3VX_StateTypes::READY;
    std::shared_ptr<Q3VX_AbstractStateParameters> _params;
    // The loop taken from the record; nullptr when the record named none.
    Q3VX_AbstractGameLoop* _gameLoop = nullptr;

private:
    friend class Q3VX_StateClass;
};
