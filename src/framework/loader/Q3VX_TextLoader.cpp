/*
 * Downloads a text through the inherited UrlLoader, which also keeps the body: getText() reads it
 * from there on each call. A COMPLETE item answers a new load() straight away without downloading
 * again.
 */
#include "framework/loader/Q3VX_TextLoader.h"

#include <algorithm>
#include <cstdint>

#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "framework/utils/Q3VX_StringTools.h"
#include "platform/net/HttpResult.h"
#include "platform/net/UrlLoader.h"

void Q3VX_TextLoader::load(FinishCallback callBackFinish) {
    if (_status == Q3VX_ItemStatusTypes::COMPLETE) {
        if (callBackFinish)
            callBackFinish(this);
        return;
    }
    if (!Q3VX_StringTools::validateString(_path)) {
        Q3VX_Console::getInstance().addLog("Q3VX_TextLoader::load", "The path " + _path + " is invalid.",
                                           Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return;
    }
    if (!_urlLoader)
        _urlLoader = std::make_unique<platform::UrlLoader>();
    _status = Q3VX_ItemStatusTypes::LOADING;
    _callBackFinish = std::move(callBackFinish);
    // Counts the attempt started below, so onLoadError can compare it with MAX_TRIES.
    _tries = 1;
    _bytesLoaded = 0;
    startDownload();
}

void Q3VX_TextLoader::onLoadComplete(const platform::HttpResult& result) {
    // A finished request can still carry a failed result, which counts as a failed attempt.
    if (!result.ok()) {
        onLoadError();
        return;
    }
    const auto size = static_cast<std::int64_t>(result.body.size());
    onProgress(size, size);
    if (_bytesTotal == 0)
        _bytesTotal = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
    // Comes last, so the handler sees the final sizes.
    finish(Q3VX_ItemStatusTypes::COMPLETE);
}

std::any Q3VX_TextLoader::getAsset(const std::string&) {
    return getText();
}

std::string Q3VX_TextLoader::getText() const {
    // Returns a copy, or an empty string before the first load has created the UrlLoader.
    return _urlLoader ? _urlLoader->text() : std::string();
}
