#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/artwork/ArtworkDefinition.h"
#include "platform/artwork/ArtworkDefinitionReader.h"

namespace platform {

class ArtworkLibrary;

// Turns the definitions of one package into the factories of its symbols: each symbol is built
// after the symbols it places (found in the package, then in `base`), so that a clip's timeline
// holds the factories of its children. Refuses, with an ArtworkRefusal, unknown names, cycles of
// nested symbols, repeated child keys on one frame, and instances that would nest too deeply or
// hold too many objects.
class ArtworkBuilder {
public:
    using Factory = ArtworkPackage::Factory;
    using Factories = std::map<std::string, std::shared_ptr<const Factory>>;

    explicit ArtworkBuilder(const ArtworkLibrary* base) : _base(base) {}

    Factories build(const ArtworkDefinitionReader::Definitions& defs);

private:
    using Uses = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

    [[noreturn]] void fail(const std::string& place, const std::string& message) const;
    [[noreturn]] void failOnCycle(const ArtworkDefinitionReader::Definitions& defs, const Uses& uses);
    std::shared_ptr<const Factory> build(const ArtworkDefinition& def, const std::string& symbol);
    std::shared_ptr<Factory> buildClip(const ArtworkDefinition& def);
    std::shared_ptr<const Factory> resolve(const ArtworkDefinition::Placement& placement);

    const ArtworkLibrary* _base;
    std::string _symbol;  // the symbol being built, for errors
    Factories _built;
};

}  // namespace platform
