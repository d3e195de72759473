/*
 * Loads one file in two stages: a UrlLoader downloads the bytes, then a ContentLoader turns them
 * into content, unpacked first if they are scrambled. A failed download is retried up to a limit,
 * whereas content that cannot be read ends the load at once. The ends of a started load meet in
 * finish(), which sets the status and calls the callback. Afterwards getAsset, getDefinition and
 * getContent read from the ContentLoader, until deleteContent() returns the item to its unloaded
 * state.
 */
#include "framework/loader/Q3VX_ItemLoader.h"

#include <algorithm>
#include <limits>

#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/utils/Q3VX_StringTools.h"
#include "platform/artwork/ContentLoader.h"
#include "platform/artwork/PackageScrambler.h"
#include "platform/display/Bitmap.h"
#include "platform/net/HttpResult.h"
#include "platform/net/UrlLoader.h"

namespace {

void logError(const std::string& origin, const std::string& message) {
    Q3VX_Console::getInstance().addLog(origin, message, Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}

// Sizes arrive in 64 bits but are kept in 32: a negative one becomes 0 and one above 2147483647
// becomes 2147483647.
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// "screens/A_Menu.json" names "A_Menu".
std::string stemOf(const std::string& path) {
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The query goes before the extension, so that a dot in it is not taken for the extension's:
    // "A_Menu.json?v=1.2" becomes "A_Menu.json", then "A_Menu".
    name = name.substr(0, name.find('?'));
    return name.substr(0, name.rfind('.'));
}

}  // namespace

// A total of 0 means the size is not known yet; a negative argument is treated the same way.
Q3VX_ItemLoader::Q3VX_ItemLoader(std::string path, std::int32_t bytesTotal)
    : _path(std::move(path)), _status(Q3VX_ItemStatusTypes::NONE), _bytesTotal(std::max(bytesTotal, 0)) {}

Q3VX_ItemLoader::~Q3VX_ItemLoader() = default;

void Q3VX_ItemLoader::load(FinishCallback callBackFinish) {
    // Content already loaded is not fetched again: the callback runs at once, before load()
    // returns.
    if (_status == Q3VX_ItemStatusTypes::COMPLETE) {
        if (callBackFinish)
            callBackFinish(this);
        return;
    }
    if (!Q3VX_StringTools::validateString(_path)) {
        logError("Q3VX_ItemLoader::load", "invalid getPath:" + _path);
        return;
    }
    // The downloader is given up when a download succeeds, so a later load needs a new one, while
    // the ContentLoader is kept and reused.
    if (!_urlLoader)
        _urlLoader = std::make_unique<platform::UrlLoader>();
    if (!_loader)
        _loader = std::make_unique<platform::ContentLoader>();
    _status = Q3VX_ItemStatusTypes::LOADING;
    _callBackFinish = std::move(callBackFinish);
    // Counts the attempt about to start, not the failures so far.
    _tries = 1;
    _bytesLoaded = 0;
    startDownload();
}

void Q3VX_ItemLoader::startDownload() {
    platform::UrlLoader::Callbacks callbacks;
    callbacks.onComplete = [this](const platform::HttpResult& result) { onLoadComplete(result); };
    callbacks.onProgress = [this](std::int64_t loaded, std::int64_t total) { onProgress(loaded, total); };
    // A retry comes through here too, with the same downloader and a new set of callbacks.
    _urlLoader->load(_path, std::move(callbacks));
}

void Q3VX_ItemLoader::onProgress(std::int64_t loaded, std::int64_t total) {
    // A retry counts from 0 again; the bytes already had are not taken back from the progress.
    _bytesLoaded = std::max(_bytesLoaded, clampToInt32(loaded));
    // A size given to the constructor takes precedence; the download's own total is used only when
    // none is known.
    if (_bytesTotal == 0)
        _bytesTotal = clampToInt32(total);
}

void Q3VX_ItemLoader::onLoadComplete(const platform::HttpResult& result) {
    if (!result.ok()) {
        onLoadError();
        return;
    }
    // Copied out before the downloader is moved away, as _urlLoader is null from the next
    // statement on.
    std::vector<std::uint8_t> bytes = _urlLoader->data();
    // Dropped after this handler: the downloader is still running its delivery.
    std::unique_ptr<platform::UrlLoader> finished = std::move(_urlLoader);
    // Counts the full size even if no progress was reported: 5000 bytes with an unknown total
    // become 5000 of 5000.
    onProgress(static_cast<std::int64_t>(bytes.size()), static_cast<std::int64_t>(bytes.size()));
    if (_bytesTotal == 0)
        _bytesTotal = clampToInt32(static_cast<std::int64_t>(bytes.size()));
    // Remembered in a member because the error message below tells whether the file was scrambled.
    _scrambled = platform::PackageScrambler::isScrambled(bytes);
    if (_scrambled)
        bytes = platform::PackageScrambler::unpack(bytes);
    platform::ContentLoader::Callbacks callbacks;
    callbacks.onComplete = [this] { onContentReady(); };
    callbacks.onError = [this](const std::string&) { onEncryptedError(); };
    // A false result means the bytes were refused at once and the load ends here. Otherwise the
    // outcome comes through onContentReady or onEncryptedError.
    if (!_loader->loadBytes(std::move(bytes), std::move(callbacks))) {
        logError("Q3VX_ItemLoader::onLoadComplete",
                 "The file " + _path + " has an error, " +
                     (_scrambled ? "encryption is used" : "no encryption is used"));
        finish(Q3VX_ItemStatusTypes::ERROR);
    }
}

void Q3VX_ItemLoader::onLoadError() {
    logError("Q3VX_ItemLoader::onLoadError", "File:" + _path);
    // As _tries starts at 1, one load() makes at most MAX_TRIES requests. Between them the status
    // stays LOADING and the callback is not called.
    if (_tries < MAX_TRIES) {
        ++_tries;
        startDownload();
        return;
    }
    _urlLoader.reset();
    finish(Q3VX_ItemStatusTypes::ERROR);
}

void Q3VX_ItemLoader::onContentReady() {
    finish(Q3VX_ItemStatusTypes::COMPLETE);
}

void Q3VX_ItemLoader::onEncryptedError() {
    logError("Q3VX_ItemLoader::onEncryptedError", "File:" + _path);
    finish(Q3VX_ItemStatusTypes::ERROR);
}

void Q3VX_ItemLoader::finish(std::int32_t status) {
    // Set before the callback runs, so the handler sees the final status, and a load() it makes
    // after COMPLETE is answered at once.
    _status = status;
    // A copy: the handler may start this item loading again, which replaces the stored one.
    FinishCallback callback = _callBackFinish;
    if (callback)
        callback(this);
}

// Returns an empty std::any on failure. Otherwise the value is either a font or the result of
// instantiate(), and the caller must cast to the matching type.
std::any Q3VX_ItemLoader::getDefinition(const std::string& name) {
    if (!_loader) {
        logError("Q3VX_ItemLoader::getDefinition", "_loader is null");
        return {};
    }
    if (!_loader->hasDefinition(name)) {
        logError("Q3VX_ItemLoader::getDefinition", name + " is not defined in " + _path);
        return {};
    }
    // Fonts are tried first because they are handed over as a copied value, not as an instance.
    if (auto font = _loader->font(name))
        return *font;
    return _loader->instantiate(name);
}

std::any Q3VX_ItemLoader::getAsset(const std::string& name) {
    if (!Q3VX_StringTools::validateString(name)) {
        logError("Q3VX_ItemLoader::getAsset", "The file " + _path + " has no invalid named " + name);
        return {};
    }
    std::any asset = getDefinition(name);
    // getDefinition() has already logged the exact cause; this entry adds that an asset request
    // failed because of it.
    if (!asset.has_value())
        logError("Q3VX_ItemLoader::getAsset", "The file " + _path + " has no class named " + name);
    return asset;
}

std::shared_ptr<platform::DisplayObject> Q3VX_ItemLoader::getContent() {
    if (!_loader || !_loader->isReady())
        return nullptr;
    // Each call makes a new Bitmap from the loader's bitmap data, so one image can be shown in
    // several places.
    if (_loader->bitmapData())
        return std::make_shared<platform::Bitmap>(_loader->bitmapData(), true);
    // Content that is not an image is entered through the symbol named after the file:
    // "screens/A_Menu.json" gives an instance of "A_Menu", or null if the package has no such
    // symbol.
    const std::string root = stemOf(_path);
    return _loader->package()->has(root) ? _loader->instantiate(root) : nullptr;
}

void Q3VX_ItemLoader::deleteContent() {
    if (_urlLoader)
        _urlLoader->close();
    _urlLoader.reset();
    // Unloaded but not destroyed, so the next load() can fill the same ContentLoader.
    if (_loader)
        _loader->unload();
    _bytesLoaded = 0;
    // With COMPLETE gone, the next load() downloads again. _bytesTotal is kept, as the size once
    // learned still serves for progress.
    _status = Q3VX_ItemStatusTypes::NONE;
}
