/*
 * Keeps loadable items in a vector indexed by id and runs their loads through a limited number of
 * slots. loadResources hands an item to startItem or to the waiting queue; the item's finish
 * handler comes back through onItemLoaderFinish, which frees the slot, pulls in waiting items and
 * then dispatches the notice. _dynamicCounter counts the slots in use, and _finishes lets
 * startItem tell a load that ended inside its own call from one still running. The content getters
 * go through completeItem, so an item has to be COMPLETE before its content can be taken.
 */
#include "framework/loader/Q3VX_Loader.h"

#include <algorithm>

#include "framework/loader/Q3VX_ItemCompleteEvent.h"
#include "framework/loader/Q3VX_ItemStatusTypes.h"
#include "framework/loader/Q3VX_SoundLoader.h"
#include "framework/loader/Q3VX_TextLoader.h"
#include "framework/system/debug/console/Q3VX_Console.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/media/Sound.h"

namespace {

std::string originOf(const char* operation) {
    return std::string("Q3VX_Loader::") + operation;
}

void log(const char* operation, const std::string& message, const char* type) {
    Q3VX_Console::getInstance().addLog(originOf(operation), message, type);
}

// Reads a std::any without throwing: the pointer form of any_cast gives null on a mismatch, and
// T{} (an empty pointer for the types used here) is returned. The match is on the exact type held,
// so a shared pointer to Bitmap would not be found when asking for one to DisplayObject; the
// bitmap and clip getters therefore ask for the base pointer and narrow it afterwards.
template <class T>
T anyAs(const std::any& value) {
    if (auto* held = std::any_cast<T>(&value))
        return *held;
    return T{};
}

}  // namespace

Q3VX_Loader& Q3VX_Loader::getInstance() {
    static Lock lock;
    // Never destroyed: items may still be downloading at exit, and the HTTP client they would
    // cancel is itself torn down with the other statics.
    static Q3VX_Loader* instance = new Q3VX_Loader(&lock);
    return *instance;
}

Q3VX_Loader::Q3VX_Loader(const Lock* lock) {
    if (!lock)
        log("Q3VX_Loader", "Q3VX_Loader is a singleton: use getInstance()",
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
}

std::int32_t Q3VX_Loader::addItem(std::shared_ptr<Q3VX_ItemLoader> item, bool allowDuplicate) {
    if (!item) {
        log("addItem", "The item loader is null", Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
        return -1;
    }
    if (!allowDuplicate) {
        std::int32_t existing = getItemLoaderIdByPath(item->getPath());
        if (existing >= 0)
            return existing;
    }
    // The size before the push is the new item's index, which keeps id and index equal for the
    // lookups by id.
    item->_id = static_cast<std::int32_t>(_itemsLoader.size());
    // emplace leaves an existing entry alone: a path registered as 0 and again as 3 with
    // allowDuplicate still looks up as 0. The path must be read before the next line moves the
    // pointer away.
    _firstIdByPath.emplace(item->getPath(), item->_id);
    _itemsLoader.push_back(std::move(item));
    return _itemsLoader.back()->_id;
}

bool Q3VX_Loader::checkIfExistItemLoaderByPath(const std::string& path) const {
    return getItemLoaderIdByPath(path) >= 0;
}

std::int32_t Q3VX_Loader::getItemLoaderIdByPath(const std::string& path) const {
    auto it = _firstIdByPath.find(path);
    return it == _firstIdByPath.end() ? -1 : it->second;
}

bool Q3VX_Loader::validId(std::int32_t id, const char* operation) {
    if (id >= 0 && id < static_cast<std::int32_t>(_itemsLoader.size()))
        return true;
    log(operation, "Item loader ID " + std::to_string(id) + " is out of range",
        Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    return false;
}

void Q3VX_Loader::loadResources(const std::vector<std::int32_t>& ids) {
    for (std::int32_t id : ids) {
        if (!validId(id, "loadResources"))
            continue;
        const auto& item = _itemsLoader[id];
        // The queue has to be searched because a waiting item's status does not show that it was
        // requested.
        const bool waiting =
            std::find(_waitingQueue.begin(), _waitingQueue.end(), item) != _waitingQueue.end();
        if (waiting || item->getStatus() == Q3VX_ItemStatusTypes::LOADING)
            continue;
        // With 5 slots free and seven unloaded items whose downloads take time, the first five
        // start and the last two wait. A COMPLETE item needs a free slot too, so while all are
        // busy its notice waits in the queue.
        if (_dynamicCounter < static_cast<std::int32_t>(_maxSimultaneousLoaders))
            startItem(item);
        else
            _waitingQueue.push_back(item);
    }
}

void Q3VX_Loader::startItem(const std::shared_ptr<Q3VX_ItemLoader>& item) {
    // The slot is taken before load() because a COMPLETE item may finish inside that call, and
    // onItemLoaderFinish then gives the slot back. From 4 in use, such an item goes to 5 and back
    // to 4; the changed _finishes keeps the check below from subtracting a second time.
    ++_dynamicCounter;
    const std::uint64_t finishesBefore = _finishes;
    item->load([this](Q3VX_ItemLoader* finished) { onItemLoaderFinish(finished); });
    // A load that neither started nor ended at once (an invalid path) holds no slot.
    if (_finishes == finishesBefore && item->getStatus() != Q3VX_ItemStatusTypes::LOADING)
        --_dynamicCounter;
}

// Fills free slots from the front of the queue. It can be re-entered: an item that ends inside
// startItem leads through onItemLoaderFinish back to here, so the loop tests the queue and the
// counter afresh on each turn.
void Q3VX_Loader::startWaiting() {
    while (!_waitingQueue.empty() && _dynamicCounter < static_cast<std::int32_t>(_maxSimultaneousLoaders)) {
        // The pointer is copied and the entry erased before the start; otherwise a nested call
        // would find the same item at the front and start it again.
        auto next = _waitingQueue.front();
        _waitingQueue.erase(_waitingQueue.begin());
        startItem(next);
    }
}

void Q3VX_Loader::onItemLoaderFinish(Q3VX_ItemLoader* item) {
    // The status is read once, up front, because the items started below may run listeners that
    // change this item before its own notice is sent.
    const std::int32_t status = item->getStatus();
    if (status != Q3VX_ItemStatusTypes::COMPLETE && status != Q3VX_ItemStatusTypes::ERROR)
        return;
    ++_finishes;
    if (status == Q3VX_ItemStatusTypes::ERROR)
        log("onItemLoaderFinish", "Error loading item ID " + std::to_string(item->getId()),
            Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    // The slot is freed and refilled before the notice, so listeners see the updated counters. A
    // waiting item that finishes at once sends its notice ahead of this one.
    --_dynamicCounter;
    startWaiting();
    Q3VX_ItemCompleteEvent notice(ITEM_COMPLETE, item->getId(), status);
    dispatchEvent(notice);
}

// Lowering the limit stops no running load, it only holds back new ones: going from 5 to 2 with
// five loading, the next waiting item starts once four have finished. Raising it starts waiting
// items immediately.
void Q3VX_Loader::setMaxSimultaneousLoaders(std::uint32_t value) {
    const bool raised = value > _maxSimultaneousLoaders;
    _maxSimultaneousLoaders = value;
    if (raised)
        startWaiting();
}

void Q3VX_Loader::deleteItemContentByVector(const std::vector<std::int32_t>& ids) {
    for (std::int32_t id : ids) {
        if (!validId(id, "deleteItemContentByVector"))
            continue;
        const auto& item = _itemsLoader[id];
        // Read before deleteContent changes the status. Only a loading item holds a slot, so
        // deleting a COMPLETE or unloaded one must leave the counter alone.
        const bool wasLoading = item->getStatus() == Q3VX_ItemStatusTypes::LOADING;
        item->deleteContent();
        // A load stopped this way never finishes: its slot is freed here, or the registry would
        // count it as loading for ever and, once all slots were lost, never start another item.
        if (wasLoading && item->getStatus() != Q3VX_ItemStatusTypes::LOADING) {
            --_dynamicCounter;
            startWaiting();
        }
    }
}

std::int32_t Q3VX_Loader::getStatusById(std::int32_t id) {
    return validId(id, "getStatusById") ? _itemsLoader[id]->getStatus() : -1;
}

// Stops at the first id that is invalid or not COMPLETE, so invalid ids after it are not logged.
// An empty list gives true.
bool Q3VX_Loader::checkCompleteStateByVector(const std::vector<std::int32_t>& ids) {
    for (std::int32_t id : ids) {
        if (!validId(id, "checkCompleteStateByVector"))
            return false;
        if (_itemsLoader[id]->getStatus() != Q3VX_ItemStatusTypes::COMPLETE)
            return false;
    }
    return true;
}

// Invalid ids are left out of the divisor as well as the sum. A complete item, one with 50 of 200
// bytes and one of unknown size give (100 + 25 + 0) / 3, about 41.7; a list without a valid id
// gives 0.
double Q3VX_Loader::getPercentByVector(const std::vector<std::int32_t>& ids) {
    double sum = 0;
    int counted = 0;
    for (std::int32_t id : ids) {
        if (!validId(id, "getPercentByVector"))
            continue;
        ++counted;
        const auto& item = _itemsLoader[id];
        // A complete item is whole whatever size was expected, and no item counts more than
        // whole: the mean then only rises and ends at 100.
        if (item->getStatus() == Q3VX_ItemStatusTypes::COMPLETE)
            sum += 100;
        else if (item->getBytesTotal() != 0)
            sum += std::min(100.0, item->getBytesLoaded() * 100.0 / item->getBytesTotal());
    }
    return counted ? sum / counted : 0;
}

std::optional<std::string> Q3VX_Loader::getPathById(std::int32_t id) {
    if (!validId(id, "getPathById"))
        return std::nullopt;
    return _itemsLoader[id]->getPath();
}

std::int32_t Q3VX_Loader::getBytesTotalById(std::int32_t id) {
    return validId(id, "getBytesTotalById") ? _itemsLoader[id]->getBytesTotal() : -1;
}

std::int32_t Q3VX_Loader::getBytesLoadedById(std::int32_t id) {
    return validId(id, "getBytesLoadedById") ? _itemsLoader[id]->getBytesLoaded() : -1;
}

// The common gate of the content getters. The raw pointer is only borrowed: the registry keeps the
// item and does not remove it.
Q3VX_ItemLoader* Q3VX_Loader::completeItem(std::int32_t id, const char* operation, bool withPath) {
    if (!validId(id, operation))
        return nullptr;
    auto* item = _itemsLoader[id].get();
    if (item->getStatus() == Q3VX_ItemStatusTypes::COMPLETE)
        return item;
    std::string message = "Item ID " + std::to_string(id) + " is not fully loaded";
    if (withPath)
        message += " (" + item->getPath() + ")";
    log(operation, message, Q3VX_ConsoleMessageTypes::WARNING);
    return nullptr;
}

// With a name the object comes from getAsset, without one it is the item's own content. An object
// of another kind gives nullptr through the dynamic cast, and nothing is logged here.
std::shared_ptr<platform::Bitmap> Q3VX_Loader::bitmapFrom(std::int32_t id,
                                                          const std::optional<std::string>& name,
                                                          const char* operation) {
    auto* item = completeItem(id, operation);
    if (!item)
        return nullptr;
    auto object =
        name ? anyAs<std::shared_ptr<platform::DisplayObject>>(item->getAsset(*name)) : item->getContent();
    return std::dynamic_pointer_cast<platform::Bitmap>(object);
}

std::shared_ptr<platform::Clip> Q3VX_Loader::clipFrom(std::int32_t id, const std::optional<std::string>& name,
                                                      const char* operation) {
    auto* item = completeItem(id, operation, true);
    if (!item)
        return nullptr;
    auto object =
        name ? anyAs<std::shared_ptr<platform::DisplayObject>>(item->getAsset(*name)) : item->getContent();
    return std::dynamic_pointer_cast<platform::Clip>(object);
}

std::shared_ptr<platform::Sound> Q3VX_Loader::soundFrom(std::int32_t id,
                                                        const std::optional<std::string>& name,
                                                        const char* operation) {
    auto* item = completeItem(id, operation);
    if (!item)
        return nullptr;
    // A name also works on a Q3VX_SoundLoader, whose getAsset ignores it. Without a name only that
    // loader type has a sound to give, so a package ends in the error below.
    if (name)
        return anyAs<std::shared_ptr<platform::Sound>>(item->getAsset(*name));
    if (auto* sound = dynamic_cast<Q3VX_SoundLoader*>(item))
        return sound->getSound();
    log(operation,
        "Sound ID " + std::to_string(id) +
            " must be inside a content package or loaded with a Q3VX_SoundLoader",
        Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    return nullptr;
}

std::shared_ptr<platform::Bitmap> Q3VX_Loader::getBitmapById(std::int32_t id,
                                                             const std::optional<std::string>& name) {
    return bitmapFrom(id, name, "getBitmapById");
}

std::shared_ptr<platform::Clip> Q3VX_Loader::getClipById(std::int32_t id,
                                                         const std::optional<std::string>& name) {
    return clipFrom(id, name, "getClipById");
}

std::optional<platform::ArtworkFont> Q3VX_Loader::getFontById(std::int32_t id,
                                                              const std::optional<std::string>& name) {
    auto* item = completeItem(id, "getFontById");
    // Fonts exist only as named assets, so a missing name gives no font, without a log entry of
    // its own.
    if (!item || !name)
        return std::nullopt;
    std::any asset = item->getAsset(*name);
    if (auto* font = std::any_cast<platform::ArtworkFont>(&asset))
        return *font;
    return std::nullopt;
}

std::shared_ptr<platform::Sound> Q3VX_Loader::getSoundById(std::int32_t id,
                                                           const std::optional<std::string>& name) {
    return soundFrom(id, name, "getSoundById");
}

std::optional<std::string> Q3VX_Loader::getTextById(std::int32_t id) {
    auto* item = completeItem(id, "getTextById");
    if (!item)
        return std::nullopt;
    if (auto* text = dynamic_cast<Q3VX_TextLoader*>(item))
        return text->getText();
    log("getTextById", "Text ID " + std::to_string(id) + " must be loaded with a Q3VX_TextLoader",
        Q3VX_ConsoleMessageTypes::FRAMEWORK_ERROR);
    return std::nullopt;
}

// Returns nothing for an item that is not complete; otherwise the result matches names index by
// index, with an empty value where an asset was not found.
std::vector<std::any> Q3VX_Loader::getAssetVectorById(std::int32_t id,
                                                      const std::vector<std::string>& names) {
    std::vector<std::any> assets;
    auto* item = completeItem(id, "getAssetVectorById");
    if (!item)
        return assets;
    // A bitmap symbol's instance already is a new bitmap object showing the data.
    for (const auto& name : names)
        assets.push_back(item->getAsset(name));
    return assets;
}

// Each name goes through bitmapFrom separately, so the result is as long as names even when the
// item is not complete: it then holds null pointers, and the problem is logged once per name. The
// clip and sound versions behave the same way.
std::vector<std::shared_ptr<platform::Bitmap>> Q3VX_Loader::getBitmapVectorById(
    std::int32_t id, const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<platform::Bitmap>> result;
    for (const auto& name : names)
        result.push_back(bitmapFrom(id, name, "getBitmapById"));
    return result;
}

std::vector<std::shared_ptr<platform::Clip>> Q3VX_Loader::getClipVectorById(
    std::int32_t id, const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<platform::Clip>> result;
    for (const auto& name : names)
        result.push_back(clipFrom(id, name, "getClipById"));
    return result;
}

std::vector<std::shared_ptr<platform::Sound>> Q3VX_Loader::getSoundVectorById(
    std::int32_t id, const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<platform::Sound>> result;
    for (const auto& name : names)
        result.push_back(soundFrom(id, name, "getSoundById"));
    return result;
}
