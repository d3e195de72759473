/*
 * Builds the factories of a package in dependency order: build() first collects which symbols each
 * definition uses, then builds those with nothing left to wait for, which releases their users in
 * turn. Clips go through buildClip(), which asks resolve() for the factory of each placement; an
 * inline definition leads from there back into the single-definition build(). Finished symbols
 * gather in _built, where resolve() and the cycle search look them up. Symbols still unbuilt at
 * the end mean a cycle.
 */
#include "platform/artwork/ArtworkBuilder.h"

#include <algorithm>
#include <set>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkParser.h"
#include "platform/artwork/ArtworkPlace.h"
#include "platform/artwork/ArtworkRefusal.h"

namespace platform {

// The refusal names whatever _symbol holds, so callers set it before any step that can fail.
void ArtworkBuilder::fail(const std::string& place, const std::string& message) const {
    throw ArtworkRefusal{{_symbol, place, message}};
}

ArtworkBuilder::Factories ArtworkBuilder::build(const ArtworkDefinitionReader::Definitions& defs) {
    Uses uses;                           // name -> (used, place)
    std::map<std::string, int> pending;  // unbuilt local uses
    std::map<std::string, std::vector<std::string>> usedBy;
    for (const auto& [name, def] : defs) {
        _symbol = name;
        auto& list = uses[name];
        ArtworkDefinitionReader::collectReferences(*def, list);
        // A set, so that a symbol placed several times counts once: a clip placing "star" twice
        // waits for one symbol and is listed once under usedBy["star"], which keeps the countdown
        // below exact. Names found only in the base are not counted, as they need no building
        // here.
        std::set<std::string> local;
        for (const auto& [used, place] : list) {
            if (defs.count(used)) {
                local.insert(used);
            } else if (_base == nullptr || !_base->has(used)) {
                fail(ArtworkPlace::child(place, "symbol"), "unknown symbol \"" + used + "\"");
            }
        }
        pending[name] = static_cast<int>(local.size());
        for (const auto& used : local) {
            usedBy[used].push_back(name);
        }
    }
    std::vector<std::string> ready;
    for (const auto& [name, count] : pending) {
        if (count == 0) {
            ready.push_back(name);
        }
    }
    // With a placing b and b placing c, only c starts with a count of 0; building it brings b to
    // 0, and building b releases a. The order among ready symbols does not matter.
    while (!ready.empty()) {
        std::string name = ready.back();
        ready.pop_back();
        _symbol = name;
        _built[name] = build(*defs.at(name), name);
        for (const auto& user : usedBy[name]) {
            if (--pending[user] == 0) {
                ready.push_back(user);
            }
        }
    }
    // A symbol on a cycle, or one that uses such a symbol, keeps a count above 0 and never becomes
    // ready, so it is absent from _built.
    if (_built.size() != defs.size()) {
        failOnCycle(defs, uses);
    }
    return std::move(_built);
}

void ArtworkBuilder::failOnCycle(const ArtworkDefinitionReader::Definitions& defs, const Uses& uses) {
    // What is left lies on or behind a cycle: walk unbuilt uses until a symbol repeats.
    std::string at;
    for (const auto& [name, def] : defs) {
        if (!_built.count(name)) {
            at = name;
            break;
        }
    }
    std::vector<std::string> trail;
    std::map<std::string, std::size_t> seen;
    std::string place;
    while (!seen.count(at)) {
        seen[at] = trail.size();
        trail.push_back(at);
        // An unbuilt symbol has at least one unbuilt local use, so this loop moves on each time
        // and the walk must end in a repeat. With a using b, b using c and c using b, the trail is
        // a, b, c and the walk returns to b at index 1; the message then reads "b -> c -> b",
        // without a, which only leads to the cycle.
        for (const auto& [used, usedPlace] : uses.at(at)) {
            if (defs.count(used) && !_built.count(used)) {
                at = used;
                place = usedPlace;
                break;
            }
        }
    }
    std::string cycle;
    for (std::size_t i = seen[at]; i < trail.size(); ++i) {
        cycle += trail[i] + " -> ";
    }
    // The last symbol of the trail holds the use that closes the cycle, and place still points at
    // that use.
    _symbol = trail.back();
    fail(place, "nested symbols form a cycle: " + cycle + at);
}

std::shared_ptr<const ArtworkBuilder::Factory> ArtworkBuilder::build(const ArtworkDefinition& def,
                                                                     const std::string& symbol) {
    std::shared_ptr<Factory> result;
    switch (def.kind) {
        case ArtworkPackage::Kind::SHAPE: {
            auto shape = std::make_shared<ArtworkShapeFactory>();
            shape->graphics = def.graphics;
            result = shape;
            break;
        }
        case ArtworkPackage::Kind::TEXT:
            result = std::make_shared<ArtworkTextFactory>(*def.text);
            break;
        case ArtworkPackage::Kind::BITMAP:
            result = std::make_shared<ArtworkBitmapFactory>(*def.bitmap);
            break;
        case ArtworkPackage::Kind::CLIP:
            result = buildClip(def);
            break;
    }
    result->kind = def.kind;
    result->symbol = symbol;
    // Both limits are checked on every definition as soon as it is built, inline ones included, so
    // an oversized nested symbol is refused before a clip can place it.
    if (result->depth > ArtworkPackage::MAX_NESTING_DEPTH) {
        fail(def.path, "symbols are nested too deeply (more than " +
                           std::to_string(ArtworkPackage::MAX_NESTING_DEPTH) + " levels)");
    }
    if (result->objects > ArtworkPackage::MAX_INSTANCE_OBJECTS) {
        fail(def.path, "an instance would hold more than " +
                           std::to_string(ArtworkPackage::MAX_INSTANCE_OBJECTS) + " objects");
    }
    return result;
}

std::shared_ptr<ArtworkBuilder::Factory> ArtworkBuilder::buildClip(const ArtworkDefinition& def) {
    using Placement = ArtworkDefinition::Placement;
    auto clip = std::make_shared<ArtworkClipFactory>();
    clip->graphics = def.graphics;
    clip->play = def.play;
    clip->mouseChildren = def.mouseChildren;
    auto timeline = std::make_shared<Timeline>();
    // Placements shared by every frame are resolved once.
    std::vector<std::pair<const Placement*, std::shared_ptr<const Factory>>> always;
    for (const auto& p : def.always) {
        always.emplace_back(&p, resolve(p));
    }
    for (const auto& frameDef : def.frames) {
        Timeline::Frame frame;
        frame.labels = frameDef.labels;
        clip->children.emplace_back();
        std::map<std::string, int> unnamedCount;
        std::set<std::string> keys;
        auto place = [&](const Placement& p, std::shared_ptr<const Factory> factory) {
            // The definition's part of the key carries a prefix, so an inline fingerprint cannot
            // be mistaken for a symbol name.
            std::string what = p.inlined ? "inline:" + p.inlineFingerprint : "symbol:" + p.symbol;
            std::string key = !p.key.empty() ? p.key : !p.name.empty() ? p.name : "";
            if (key.empty()) {
                // Unnamed children are numbered per definition within the frame: two unnamed
                // placements of "star" become "#0|symbol:star" and "#1|symbol:star", and a "moon"
                // beside them starts again at #0.
                key = "#";
                key += std::to_string(unnamedCount[what]++);
            }
            // The same key keeps a child only while it shows the same definition.
            key += "|" + what;
            if (!keys.insert(key).second) {
                fail(p.path, "duplicate child key \"" + (p.key.empty() ? p.name : p.key) + "\" in one frame");
            }
            Timeline::Placement placement;
            placement.key = std::move(key);
            placement.name = p.name;
            placement.x = p.x;
            placement.y = p.y;
            placement.scaleX = p.scaleX;
            placement.scaleY = p.scaleY;
            placement.rotation = p.rotation;
            placement.alpha = p.alpha;
            placement.visible = p.visible;
            clip->addChild(frame, std::move(placement), std::move(factory), p.mouseEnabled);
        };
        // The frame's own children are placed before the shared ones, and they take the first
        // unnamed numbers too: if a frame adds an unnamed "star" of its own, a shared unnamed
        // "star" is #1 on that frame and #0 on the others.
        for (const auto& p : frameDef.children) {
            place(p, resolve(p));
        }
        for (const auto& [p, factory] : always) {
            place(*p, factory);
        }
        timeline->frames.push_back(std::move(frame));
    }
    clip->timeline = std::move(timeline);
    return clip;
}

std::shared_ptr<const ArtworkBuilder::Factory> ArtworkBuilder::resolve(
    const ArtworkDefinition::Placement& p) {
    if (p.inlined) {
        // An inline definition has no name of its own; _symbol stays that of the enclosing symbol,
        // so errors inside it are reported there.
        return build(*p.inlined, "");
    }
    // The package's own symbols win over base symbols of the same name. The build order guarantees
    // that a local symbol is already here when a clip places it.
    auto it = _built.find(p.symbol);
    if (it != _built.end()) {
        return it->second;
    }
    if (_base != nullptr) {
        if (auto package = _base->packageOf(p.symbol)) {
            return ArtworkParser::symbolsOf(*package).at(p.symbol);
        }
    }
    fail(ArtworkPlace::child(p.path, "symbol"), "unknown symbol \"" + p.symbol + "\"");
}

}  // namespace platform
