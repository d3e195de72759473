#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkCheckedJson.h"
#include "platform/artwork/ArtworkDefinition.h"

namespace platform {

class ArtworkLibrary;

// Reads the fonts and the symbol definitions of a package document, checking every key and
// value (ArtworkCheckedJson) and that no name repeats one of `base`; names used by placements
// are left for ArtworkBuilder to resolve. A fault throws ArtworkRefusal.
class ArtworkDefinitionReader {
public:
    using json = nlohmann::json;
    using Definitions = std::map<std::string, std::unique_ptr<ArtworkDefinition>>;

    explicit ArtworkDefinitionReader(const ArtworkLibrary* base) : _base(base) {}

    // Fills `fonts` (package name -> installed family) and returns the definitions by symbol name.
    Definitions read(const json& document, std::map<std::string, std::string>& fonts);

    // The symbols a definition places by name, with the place of each placement, in order.
    static void collectReferences(const ArtworkDefinition& def,
                                  std::vector<std::pair<std::string, std::string>>& out);

private:
    void readFonts(const json& fonts, const std::string& path);
    std::unique_ptr<ArtworkDefinition> readDefinition(const json& value, const std::string& path, int depth);
    std::vector<ArtworkGraphicsOp> readGraphics(const json& value, const std::string& path) const;
    void readClip(const json& value, ArtworkDefinition& def, int depth);
    void readFrames(const json& frames, const std::string& path, ArtworkDefinition& def, int depth);
    std::vector<ArtworkDefinition::Placement> readPlacements(const json& value, const std::string& path,
                                                             int depth);
    ArtworkDefinition::Placement readPlacement(const json& value, const std::string& path, int depth);
    void readText(const json& value, ArtworkDefinition& def);
    void readTextFormat(const json& value, const std::string& path, TextFormat& format);
    void readBitmap(const json& value, ArtworkDefinition& def);
    bool fontKnown(const std::string& name, std::string& family) const;

    const ArtworkLibrary* _base;
    std::map<std::string, std::string>* _fonts = nullptr;
    ArtworkCheckedJson _json;
};

}  // namespace platform
