#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkPackage.h"

namespace platform {

// One symbol's definition as written, checked value by value but with the names of the symbols
// it places not yet resolved. ArtworkDefinitionReader makes it from a document; ArtworkBuilder
// turns it into a factory.
struct ArtworkDefinition {
    // A child placed on a frame: a named symbol or an inline definition, and its values.
    struct Placement {
        std::string path;
        std::string symbol;                          // a named symbol, or
        std::unique_ptr<ArtworkDefinition> inlined;  // an inline definition
        std::string inlineFingerprint;               // tells inline definitions apart
        std::string name, key;
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
        bool visible = true, mouseEnabled = true;
    };
    struct Frame {
        std::string path;
        std::vector<std::string> labels;
        std::vector<Placement> children;
    };

    std::string path;
    ArtworkPackage::Kind kind = ArtworkPackage::Kind::SHAPE;
    std::vector<ArtworkGraphicsOp> graphics;
    // clips
    std::vector<Frame> frames;
    std::vector<Placement> always;  // on every frame, after the frame's own children
    bool play = false, mouseChildren = true;
    // text fields and bitmaps: their factories are complete once read
    std::shared_ptr<ArtworkTextFactory> text;
    std::shared_ptr<ArtworkBitmapFactory> bitmap;
};

}  // namespace platform
