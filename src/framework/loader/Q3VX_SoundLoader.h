#pragma once

#include <memory>

#include "framework/loader/Q3VX_ItemLoader.h"

namespace platform {
class Sound;
}

// An item whose content is a sound streamed from its file (platform::Sound, which holds the bytes).
// A failed stream is retried until MAX_TRIES attempts in all were made, then ends in ERROR. A
// complete sound item loads again when asked; an empty path does nothing at all.
class Q3VX_SoundLoader : public Q3VX_ItemLoader {
public:
    using Q3VX_ItemLoader::Q3VX_ItemLoader;
    ~Q3VX_SoundLoader() override;

    void load(FinishCallback callBackFinish) override;
    // The sound, whatever the name.
    std::any getAsset(const std::string& name) override;
    std::shared_ptr<platform::DisplayObject> getContent() override { return nullptr; }
    void deleteContent() override;
    const std::shared_ptr<platform::Sound>& getSound() const { return _soundLoader; }

protected:
    void startDownload() override;

    std::shared_ptr<platform::Sound> _soundLoader;
};
