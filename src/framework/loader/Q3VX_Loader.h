#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/loader/Q3VX_ItemLoader.h"
#include "platform/artwork/ArtworkFont.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class Bitmap;
class Clip;
class Sound;
}  // namespace platform

// The registry of loadable files. Items are registered once (an item's id is its index; items are
// never removed), loaded on request with at most _maxSimultaneousLoaders (5) at a time and the rest
// waiting first in first out, followed by their percentage, and announced by a completion notice
// (ITEM_COMPLETE, a Q3VX_ItemCompleteEvent with the id and COMPLETE or ERROR) to the listeners of
// that event type. A failed item still sends its notice and frees its slot. Content is taken out
// by id once the item is COMPLETE.
//
// Asking for an item that is already COMPLETE sends its notice at once, inside loadResources. An
// item that is already loading or waiting is not started a second time (its one notice serves
// every caller), and an item that refuses to start (an invalid path) takes no loading slot.
//
// Every operation taking an id logs an invalid one ("Item loader ID n is out of range") and returns
// none, -1 or false; the list operations log each invalid id and go on with the others.
//
// A singleton: getInstance() builds it on first use. A construction without the lock token is
// logged and the object is built all the same.
class Q3VX_Loader : public platform::EventDispatcher {
    struct Lock {
        explicit Lock() = default;
    };

public:
    static constexpr const char* ITEM_COMPLETE = "Q3VX_LOADER_ITEM_COMPLETE";

    static Q3VX_Loader& getInstance();

    explicit Q3VX_Loader(const Lock* lock = nullptr);
    Q3VX_Loader(const Q3VX_Loader&) = delete;
    Q3VX_Loader& operator=(const Q3VX_Loader&) = delete;

    // Without allowDuplicate, an item whose path is registered already gives that item's id and is
    // not registered.
    std::int32_t addItem(std::shared_ptr<Q3VX_ItemLoader> item, bool allowDuplicate = false);
    bool checkIfExistItemLoaderByPath(const std::string& path) const;
    std::int32_t getItemLoaderIdByPath(const std::string& path) const;
    void loadResources(const std::vector<std::int32_t>& ids);
    void setMaxSimultaneousLoaders(std::uint32_t value);
    std::uint32_t maxSimultaneousLoaders() const { return _maxSimultaneousLoaders; }
    void deleteItemContentByVector(const std::vector<std::int32_t>& ids);

    std::int32_t getStatusById(std::int32_t id);
    bool checkCompleteStateByVector(const std::vector<std::int32_t>& ids);
    // The mean completion of the items in percent (a complete item counts 100, one in progress
    // its bytes received against its expected size, at most 100; one of unknown size 0).
    double getPercentByVector(const std::vector<std::int32_t>& ids);
    std::optional<std::string> getPathById(std::int32_t id);
    std::int32_t getBytesTotalById(std::int32_t id);
    std::int32_t getBytesLoadedById(std::int32_t id);

    std::shared_ptr<platform::Bitmap> getBitmapById(std::int32_t id,
                                                    const std::optional<std::string>& name = std::nullopt);
    std::shared_ptr<platform::Clip> getClipById(std::int32_t id,
                                                const std::optional<std::string>& name = std::nullopt);
    std::optional<platform::ArtworkFont> getFontById(std::int32_t id,
                                                     const std::optional<std::string>& name = std::nullopt);
    std::shared_ptr<platform::Sound> getSoundById(std::int32_t id,
                                                  const std::optional<std::string>& name = std::nullopt);
    std::optional<std::string> getTextById(std::int32_t id);
    std::vector<std::any> getAssetVectorById(std::int32_t id, const std::vector<std::string>& names);
    std::vector<std::shared_ptr<platform::Bitmap>> getBitmapVectorById(std::int32_t id,
                                                                       const std::vector<std::string>& names);
    std::vector<std::shared_ptr<platform::Clip>> getClipVectorById(std::int32_t id,
                                                                   const std::vector<std::string>& names);
    std::vector<std::shared_ptr<platform::Sound>> getSoundVectorById(std::int32_t id,
                                                                     const std::vector<std::string>& names);

    // Items currently loading, and waiting.
    std::int32_t dynamicCounter() const { return _dynamicCounter; }
    std::size_t waitingCount() const { return _waitingQueue.size(); }
    std::size_t itemCount() const { return _itemsLoader.size(); }

private:
    bool validId(std::int32_t id, const char* operation);
    // The item of a valid, complete id; logs and gives nullptr otherwise.
    Q3VX_ItemLoader* completeItem(std::int32_t id, const char* operation, bool withPath = false);
    void startItem(const std::shared_ptr<Q3VX_ItemLoader>& item);
    void startWaiting();
    void onItemLoaderFinish(Q3VX_ItemLoader* item);
    std::shared_ptr<platform::Bitmap> bitmapFrom(std::int32_t id, const std::optional<std::string>& name,
                                                 const char* operation);
    std::shared_ptr<platform::Clip> clipFrom(std::int32_t id, const std::optional<std::string>& name,
                                             const char* operation);
    std::shared_ptr<platform::Sound> soundFrom(std::int32_t id, const std::optional<std::string>& name,
                                               const char* operation);

    std::vector<std::shared_ptr<Q3VX_ItemLoader>> _itemsLoader;
    std::uint32_t _maxSimultaneousLoaders = 5;
    std::int32_t _dynamicCounter = 0;
    std::vector<std::shared_ptr<Q3VX_ItemLoader>> _waitingQueue;
    std::uint64_t _finishes = 0;
    // The first item of each path, so that registering stays cheap however many items there are.
    std::unordered_map<std::string, std::int32_t> _firstIdByPath;
};
