/*
 * Answers questions about a parsed package from its map of symbol names to factories, and builds
 * instances by calling make() on the factory found. Parsing is handed over to ArtworkParser, which
 * fills the private maps; after that the methods here just read them.
 */
#include "platform/artwork/ArtworkPackage.h"

#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkParser.h"
#include "platform/display/DisplayObject.h"

namespace platform {

ArtworkPackage::~ArtworkPackage() = default;

std::shared_ptr<const ArtworkPackage> ArtworkPackage::parse(const std::uint8_t* data, std::size_t size,
                                                            ArtworkError* error, const ArtworkLibrary* base) {
    return ArtworkParser::parse(data, size, error, base);
}

std::shared_ptr<const ArtworkPackage> ArtworkPackage::parse(const std::string& text, ArtworkError* error,
                                                            const ArtworkLibrary* base) {
    // The text is passed on as raw bytes with its length, so the size limit counts bytes, not
    // characters.
    return ArtworkParser::parse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), error, base);
}

bool ArtworkPackage::has(const std::string& name) const {
    return _symbols.count(name) != 0;
}

bool ArtworkPackage::kindOf(const std::string& name, Kind& kind) const {
    auto it = _symbols.find(name);
    if (it == _symbols.end()) {
        return false;
    }
    // Written on success only: for an unknown name the caller's variable keeps its value.
    kind = it->second->kind;
    return true;
}

std::vector<std::string> ArtworkPackage::symbolNames() const {
    std::vector<std::string> names;
    names.reserve(_symbols.size());
    // The map iterates in key order, which is what makes the result sorted.
    for (const auto& [name, factory] : _symbols) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<DisplayObject> ArtworkPackage::instantiate(const std::string& name) const {
    auto it = _symbols.find(name);
    return it == _symbols.end() ? nullptr : it->second->make();
}

}  // namespace platform
