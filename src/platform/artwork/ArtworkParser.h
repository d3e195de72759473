#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/artwork/ArtworkError.h"
#include "platform/artwork/ArtworkPackage.h"

namespace platform {

class ArtworkLibrary;

// Reads one package document and builds the factories of its symbols, or explains in one
// ArtworkError why the document is refused. Used by ArtworkPackage::parse. The work is done in
// three steps: the text becomes a JSON document (ArtworkJsonDocument), the document becomes
// checked definitions (ArtworkDefinitionReader), and the definitions become factories
// (ArtworkBuilder).
class ArtworkParser {
public:
    static std::shared_ptr<const ArtworkPackage> parse(const std::uint8_t* data, std::size_t size,
                                                       ArtworkError* error, const ArtworkLibrary* base);

    // The parts of a package the reader fills in.
    static std::map<std::string, std::shared_ptr<const ArtworkPackage::Factory>>& symbolsOf(
        ArtworkPackage& p) {
        return p._symbols;
    }
    static const std::map<std::string, std::shared_ptr<const ArtworkPackage::Factory>>& symbolsOf(
        const ArtworkPackage& p) {
        return p._symbols;
    }
    static std::map<std::string, std::string>& fontsOf(ArtworkPackage& p) { return p._fonts; }
};

}  // namespace platform
