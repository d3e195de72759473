/*
 * Streams a sound into a platform::Sound and turns its callbacks into the progress, retry and
 * finish steps inherited from Q3VX_ItemLoader. load() resets the counters, and startDownload()
 * makes one attempt.
 */
#include "framework/loader/Q3VX_SoundLoader.h"

#include <algorithm>
#include <cstdint>

#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/utils/Q3VX_StringTools.h"
#include "platform/media/Sound.h"

Q3VX_SoundLoader::~Q3VX_SoundLoader() = default;

void Q3VX_SoundLoader::load(FinishCallback callBackFinish) {
    // Returning with the status untouched and the handler uncalled lets the registry take its slot
    // back.
    if (!Q3VX_StringTools::validateString(_path))
        return;
    _status = Q3VX_ItemStatusTypes::LOADING;
    _callBackFinish = std::move(callBackFinish);
    _tries = 1;
    _bytesLoaded = 0;
    startDownload();
}

void Q3VX_SoundLoader::startDownload() {
    if (_soundLoader)
        _soundLoader->close();
    // A fresh sound per attempt: one that callers already hold is never reused for another stream.
    _soundLoader = std::make_shared<platform::Sound>();
    platform::Sound::Callbacks callbacks;
    callbacks.onProgress = [this](std::int64_t loaded, std::int64_t total) { onProgress(loaded, total); };
    callbacks.onComplete = [this] {
        const auto size = _soundLoader->bytesLoaded();
        onProgress(size, size);
        // Used when no size was given or reported; a size above INT32_MAX is held at that limit.
        if (_bytesTotal == 0)
            _bytesTotal = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
        finish(Q3VX_ItemStatusTypes::COMPLETE);
    };
    callbacks.onIoError = [this](const platform::HttpResult&) { onLoadError(); };
    _soundLoader->load(_path, std::move(callbacks));
}

std::any Q3VX_SoundLoader::getAsset(const std::string&) {
    // Held as a shared pointer to Sound, the exact type the registry's soundFrom asks for.
    return _soundLoader;
}

void Q3VX_SoundLoader::deleteContent() {
    if (_soundLoader)
        _soundLoader->close();
    _soundLoader.reset();
    _bytesLoaded = 0;
    // Leaving LOADING tells the registry that the slot is free.
    _status = Q3VX_ItemStatusTypes::NONE;
}
