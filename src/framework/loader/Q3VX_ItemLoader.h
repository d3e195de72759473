#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ContentLoader;
class DisplayObject;
struct HttpResult;
class UrlLoader;
}  // namespace platform

// One loadable file of the registry (Q3VX_Loader): an artwork package or an image. The path is an
// address or a local path, relative to the platform's base address (platform::UrlLoader).
//
// A load downloads the raw bytes, retrying a failed download until MAX_TRIES attempts in all were
// made (each failure logged), recognises the scrambled form of a package by its 4-byte marker and
// descrambles it, and hands the bytes to a content loader; the finish handler given to load() hears
// of the end, COMPLETE or ERROR. Bytes refused or rejected by the content loader end the load in
// ERROR at once, without retry.
//
// The expected size comes from the constructor or, while it is 0, from the download's reports;
// once the load completes an unknown size becomes the size received. The bytes received never go
// down during one load (a retry starts its count again from 0 without lowering it).
//
// The file's own content (getContent) is the bitmap of an image, or for a package an instance of
// the symbol named after the file (its name without folders and extension), when it defines one.
// Named assets are the package's symbols (new instances) and fonts (platform::ArtworkFont).
//
// Subclasses replace load, getAsset, getContent and deleteContent. The id is set by the registry.
class Q3VX_ItemLoader {
public:
    using FinishCallback = std::function<void(Q3VX_ItemLoader* item)>;

    static constexpr std::int32_t MAX_TRIES = 3;

    explicit Q3VX_ItemLoader(std::string path, std::int32_t bytesTotal = 0);
    virtual ~Q3VX_ItemLoader();
    Q3VX_ItemLoader(const Q3VX_ItemLoader&) = delete;
    Q3VX_ItemLoader& operator=(const Q3VX_ItemLoader&) = delete;

    const std::string& getPath() const { return _path; }
    std::int32_t getId() const { return _id; }
    std::int32_t getStatus() const { return _status; }
    std::int32_t getBytesTotal() const { return _bytesTotal; }
    std::int32_t getBytesLoaded() const { return _bytesLoaded; }

    // Registry-internal.
    virtual void load(FinishCallback callBackFinish);
    // A new instance of a named definition, or an empty value (logged).
    virtual std::any getAsset(const std::string& name);
    virtual std::shared_ptr<platform::DisplayObject> getContent();
    virtual void deleteContent();

protected:
    friend class Q3VX_Loader;

    // Starts (or restarts, for a retry) the download of the path.
    virtual void startDownload();
    void onProgress(std::int64_t loaded, std::int64_t total);
    virtual void onLoadComplete(const platform::HttpResult& result);
    // A failed attempt: retried while attempts remain, else the load ends in ERROR.
    void onLoadError();
    void onEncryptedError();
    void onContentReady();
    std::any getDefinition(const std::string& name);
    // Sets the status and tells the finish handler.
    void finish(std::int32_t status);

    std::string _path;
    std::int32_t _id = -1;
    std::int32_t _status;
    std::int32_t _bytesTotal;
    std::int32_t _bytesLoaded = 0;
    std::unique_ptr<platform::ContentLoader> _loader;
    std::unique_ptr<platform::UrlLoader> _urlLoader;
    FinishCallback _callBackFinish;
    std::int32_t _tries = 0;

private:
    bool _scrambled = false;
};
