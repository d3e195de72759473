#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkFont.h"
#include "platform/artwork/ArtworkPackage.h"

namespace platform {

class BitmapData;
class DisplayObject;

// Turns the bytes of a downloaded file into content and holds it: an image (PNG, JPEG or GIF) gives
// a BitmapData, an artwork package (docs/artwork.md) a parsed package whose symbols and fonts can be
// had by name. Packages are read on top of ArtworkLibrary::app(), so they may use its symbols and
// fonts (and may not redefine them); they are not added to it.
//
// loadBytes refuses at once bytes that are neither an image nor a package document (false).
// Otherwise the bytes are decoded after the current event, and onComplete or onError reports the
// outcome on the main thread. unload() drops the content and any pending decode.
class ContentLoader {
public:
    struct Callbacks {
        std::function<void()> onComplete;
        std::function<void(const std::string& why)> onError;
    };

    ContentLoader() = default;
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    bool loadBytes(std::vector<std::uint8_t> bytes, Callbacks callbacks);
    void unload();

    bool isReady() const { return _package || _bitmap; }
    const std::shared_ptr<const ArtworkPackage>& package() const { return _package; }
    const std::shared_ptr<BitmapData>& bitmapData() const { return _bitmap; }

    // Whether the package defines a symbol or a font of that name.
    bool hasDefinition(const std::string& name) const;
    // A new instance of a symbol of the package, or nullptr.
    std::shared_ptr<DisplayObject> instantiate(const std::string& name) const;
    std::optional<ArtworkFont> font(const std::string& name) const;

    static bool looksLikeImage(const std::vector<std::uint8_t>& bytes);
    static bool looksLikePackage(const std::vector<std::uint8_t>& bytes);

private:
    void decode(std::uint64_t generation);

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::uint64_t _generation = 0;
    std::vector<std::uint8_t> _pending;
    Callbacks _callbacks;
    std::shared_ptr<const ArtworkPackage> _package;
    std::shared_ptr<BitmapData> _bitmap;
};

}  // namespace platform
