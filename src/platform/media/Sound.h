#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpResult.h"
#include "platform/net/UrlLoader.h"

namespace platform {

// A sound streamed from a file (an address or a path, see UrlLoader). It holds the bytes of the
// file as they were received; nothing is decoded or played, since the program has no audio output.
//
// Callbacks arrive on the main thread, after the call that started the load. close() stops a
// stream and guarantees that none of its callbacks runs afterwards; load() again starts over.
class Sound {
public:
    struct Callbacks {
        std::function<void()> onComplete;
        UrlLoader::ProgressCallback onProgress;            // optional
        std::function<void(const HttpResult&)> onIoError;  // the file could not be had
    };

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void load(const std::string& path, Callbacks callbacks);
    void close();

    bool isLoading() const { return _loader.isLoading(); }
    bool isComplete() const { return _complete; }
    std::int64_t bytesLoaded() const { return _bytesLoaded; }
    std::int64_t bytesTotal() const { return _bytesTotal; }
    // The file's bytes once complete (empty before).
    const std::vector<std::uint8_t>& bytes() const { return _loader.data(); }
    const std::string& url() const { return _url; }

private:
    UrlLoader _loader;
    std::string _url;
    bool _complete = false;
    std::int64_t _bytesLoaded = 0;
    std::int64_t _bytesTotal = 0;
};

}  // namespace platform
