#pragma once

// An object with per-tick work and an explicit teardown. A destroyed object ignores further calls.
class ICommonBehaviour {
public:
    virtual ~ICommonBehaviour() = default;
    virtual void destroy() = 0;
    virtual void update() = 0;
};
