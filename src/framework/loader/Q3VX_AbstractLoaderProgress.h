#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/ICommonBehaviour.h"
#include "framework/core/IWindow.h"

// The base of a preloading progress display: it holds the percentage a preloading state gives it
// every tick. show, hide, create, update and destroy do nothing here; a custom display subclasses
// it. The constructor runs this class's (empty) create; a subclass's constructor runs its own.
// Displays are held by std::shared_ptr (the game loop's per-tick list keeps weak handles).
class Q3VX_AbstractLoaderProgress : public ICommonBehaviour,
                                    public IWindow,
                                    public std::enable_shared_from_this<Q3VX_AbstractLoaderProgress> {
public:
    Q3VX_AbstractLoaderProgress() { Q3VX_AbstractLoaderProgress::create(); }
    ~Q3VX_AbstractLoaderProgress() override = default;

    std::uint32_t percent() const { return _percent; }
    void setPercent(std::uint32_t value) { _percent = value; }

    void show() override {}
    void hide() override {}
    void update() override {}
    void destroy() override {}

protected:
    virtual void create() {}

    std::uint32_t _percent = 0;
};
