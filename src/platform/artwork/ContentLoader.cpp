/*
 * Turns downloaded bytes into content in two stages: loadBytes checks how they begin, drops
 * whatever was held and posts a task, and decode later fills either the bitmap or the package and
 * reports back. A generation counter, raised by unload, makes an outdated task do nothing, and a
 * weak pointer to _alive does the same once the loader is gone. The lookups by name read the
 * package alone, so they find nothing while an image is held.
 */
#include "platform/artwork/ContentLoader.h"

#include <algorithm>
#include <cstring>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/time/Scheduler.h"

namespace platform {

bool ContentLoader::looksLikeImage(const std::vector<std::uint8_t>& bytes) {
    auto starts = [&](const char* signature, std::size_t length) {
        return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
    };
    // Only the first bytes are compared, so a truncated image is accepted here and its failure
    // shows up in decode, through onError.
    return starts("\x89PNG", 4) || starts("\xFF\xD8\xFF", 3) || starts("GIF8", 4);
}

bool ContentLoader::looksLikePackage(const std::vector<std::uint8_t>& bytes) {
    std::size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;  // a UTF-8 byte order mark
    auto first = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(),
                              [](std::uint8_t c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
    // Empty or all-blank input leaves first at the end, which must be ruled out before it is
    // dereferenced.
    return first != bytes.end() && *first == '{';
}

bool ContentLoader::loadBytes(std::vector<std::uint8_t> bytes, Callbacks callbacks) {
    if (!looksLikeImage(bytes) && !looksLikePackage(bytes))
        return false;
    // Comes after the check, so refused bytes leave the current content in place, and before
    // _generation is read below, because unload changes it.
    unload();
    _pending = std::move(bytes);
    _callbacks = std::move(callbacks);
    // The task holds a weak pointer because a shared one would keep _alive from ever expiring. It
    // must be tested before decode touches a member.
    std::weak_ptr<int> alive = _alive;
    const std::uint64_t generation = _generation;
    Scheduler::instance().post([this, alive, generation] {
        if (!alive.expired())
            decode(generation);
    });
    return true;
}

void ContentLoader::decode(std::uint64_t generation) {
    // Two loadBytes calls on a new loader before the scheduler runs post tasks for generations 1
    // and 2. The first then finds 2 here and returns, leaving _pending to the second.
    if (generation != _generation)
        return;
    std::vector<std::uint8_t> bytes = std::move(_pending);
    _pending.clear();
    std::string why;
    if (looksLikeImage(bytes)) {
        _bitmap = BitmapData::decode(bytes);
        if (!_bitmap)
            why = "the image cannot be decoded";
    } else {
        ArtworkError error;
        _package = ArtworkPackage::parse(bytes.data(), bytes.size(), &error, &ArtworkLibrary::app());
        if (!_package)
            why = error.text();
    }
    // The callback may unload or destroy this loader: it runs from a local copy, last.
    Callbacks callbacks = std::move(_callbacks);
    _callbacks = {};
    if (why.empty()) {
        if (callbacks.onComplete)
            callbacks.onComplete();
    } else if (callbacks.onError) {
        callbacks.onError(why);
    }
}

void ContentLoader::unload() {
    ++_generation;
    _pending.clear();
    _callbacks = {};
    _package.reset();
    _bitmap.reset();
}

// Symbols and fonts both count, so a true result does not promise that instantiate gives an
// object.
bool ContentLoader::hasDefinition(const std::string& name) const {
    return _package && (_package->has(name) || _package->fonts().count(name) > 0);
}

std::shared_ptr<DisplayObject> ContentLoader::instantiate(const std::string& name) const {
    return _package ? _package->instantiate(name) : nullptr;
}

std::optional<ArtworkFont> ContentLoader::font(const std::string& name) const {
    if (!_package)
        return std::nullopt;
    auto it = _package->fonts().find(name);
    if (it == _package->fonts().end())
        return std::nullopt;
    return ArtworkFont{it->first, it->second};
}

}  // namespace platform
