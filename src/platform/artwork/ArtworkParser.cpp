/*
 * Runs the steps from bytes to a finished package and reports failure in one way: nullptr, with
 * the error filled in if the caller passed one. Size limits are checked first, so an oversized
 * input is never parsed.
 */
#include "platform/artwork/ArtworkParser.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "platform/artwork/ArtworkBuilder.h"
#include "platform/artwork/ArtworkDefinitionReader.h"
#include "platform/artwork/ArtworkJsonDocument.h"
#include "platform/artwork/ArtworkRefusal.h"

namespace platform {

std::shared_ptr<const ArtworkPackage> ArtworkParser::parse(const std::uint8_t* data, std::size_t size,
                                                           ArtworkError* error, const ArtworkLibrary* base) {
    auto refuse = [&](ArtworkError e) -> std::shared_ptr<const ArtworkPackage> {
        if (error != nullptr) {
            *error = std::move(e);
        }
        return nullptr;
    };
    if (data == nullptr || size == 0) {
        return refuse({"", "byte 0", "empty package"});
    }
    if (size > ArtworkPackage::MAX_DOCUMENT_BYTES) {
        return refuse(
            {"", "", "package larger than " + std::to_string(ArtworkPackage::MAX_DOCUMENT_BYTES) + " bytes"});
    }
    nlohmann::json document;
    ArtworkError documentError;
    if (!ArtworkJsonDocument::read(data, size, document, documentError)) {
        return refuse(std::move(documentError));
    }
    // The constructor is private and open to this class as a friend; std::make_shared could not
    // call it.
    auto package = std::shared_ptr<ArtworkPackage>(new ArtworkPackage());
    try {
        // Reading fills the package's fonts before the symbols are built. If either step throws,
        // the half-filled package is dropped and no caller sees it.
        auto definitions = ArtworkDefinitionReader(base).read(document, fontsOf(*package));
        symbolsOf(*package) = ArtworkBuilder(base).build(definitions);
    } catch (const ArtworkRefusal& refusal) {
        return refuse(refusal.error);
    } catch (const std::exception& e) {
        return refuse({"", "", std::string("unreadable package: ") + e.what()});
    }
    return package;
}

}  // namespace platform
