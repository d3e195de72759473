/*
 * Streams a sound file through a UrlLoader, wrapping the caller's callbacks so that the counters
 * are up to date before each of them runs. The wrappers hold `this`, so the Sound has to stay
 * where it is while loading.
 */
#include "platform/media/Sound.h"

namespace platform {

void Sound::load(const std::string& path, Callbacks callbacks) {
    _url = UrlLoader::resolve(path);
    _complete = false;
    _bytesLoaded = 0;
    _bytesTotal = 0;
    UrlLoader::Callbacks stream;
    auto onProgress = std::move(callbacks.onProgress);
    stream.onProgress = [this, onProgress](std::int64_t loaded, std::int64_t total) {
        _bytesLoaded = loaded;
        _bytesTotal = total;
        if (onProgress)
            onProgress(loaded, total);
    };
    stream.onComplete = [this, onComplete = std::move(callbacks.onComplete),
                         onIoError = std::move(callbacks.onIoError)](const HttpResult& result) {
        if (!result.ok()) {
            if (onIoError)
                onIoError(result);
            return;
        }
        _complete = true;
        // Both counters take the real size, even if no total was known during the load.
        _bytesLoaded = _bytesTotal = static_cast<std::int64_t>(result.body.size());
        if (onComplete)
            onComplete();
    };
    _loader.load(path, std::move(stream));
}

void Sound::close() {
    _loader.close();
}

}  // namespace platform
