#pragma once

#include <memory>

#include "framework/loader/Q3VX_AbstractLoaderProgress.h"

namespace platform {
class Clip;
}

// The ready-made progress display: a clip of the app's artwork with one frame per percent (1 to
// 100), shown centred on the display on the LOADER layer without pointer input. While shown it is
// ticked by the game loop and shows the frame of its percentage; 0 and values above 100 leave the
// frame it shows.
class Q3VX_DefaultLoaderProgress : public Q3VX_AbstractLoaderProgress {
public:
    // The artwork symbol of the progress clip.
    static constexpr const char* _preloadDefault = "A_Q3VX_LoaderProgress";

    Q3VX_DefaultLoaderProgress();
    ~Q3VX_DefaultLoaderProgress() override;

    const std::shared_ptr<platform::Clip>& preloaderMovie() const { return _preloaderMovie; }

    void show() override;
    void hide() override;
    void update() override;
    void destroy() override;

protected:
    void create() override;

    std::shared_ptr<platform::Clip> _preloaderMovie;
};
