#pragma once

#include <string>

#include "framework/loader/Q3VX_ItemLoader.h"

// An item whose content is the text of its file. The downloader stays with the item after the
// load, since the text is its data; deleteContent keeps the text and the status.
class Q3VX_TextLoader : public Q3VX_ItemLoader {
public:
    using Q3VX_ItemLoader::Q3VX_ItemLoader;

    void load(FinishCallback callBackFinish) override;
    // The text, whatever the name.
    std::any getAsset(const std::string& name) override;
    std::shared_ptr<platform::DisplayObject> getContent() override { return nullptr; }
    void deleteContent() override {}
    std::string getText() const;

protected:
    void onLoadComplete(const platform::HttpResult& result) override;
};
