#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkPackage.h"
#include "platform/display/Graphics.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/display/Timeline.h"

namespace platform {

class BitmapData;
class DisplayObject;
class Graphics;

// How one symbol is built: the checked, immutable result of parsing its definition. make() only
// copies values into new objects, so instantiating is cheap and cannot fail on bad data.
struct ArtworkPackage::Factory {
    virtual ~Factory() = default;
    virtual std::shared_ptr<DisplayObject> make() const = 0;
    // The factory that holds the definition: itself, unless it stands for one decoded when first
    // needed (a symbol of the program's own image, ArtworkImageReader::readInPlace).
    virtual const Factory& resolved() const { return *this; }
    ArtworkPackage::Kind kind = ArtworkPackage::Kind::SHAPE;
    std::string symbol;       // "" for a definition written inline
    std::size_t objects = 1;  // display objects in one instance, counting every frame's children
    int depth = 1;            // levels of nesting in one instance
};

// One recorded Graphics call, replayed on the Graphics of every instance.
struct ArtworkGraphicsOp : Graphics::Command {
    using Op = Graphics::Op;

    static void replay(const std::vector<ArtworkGraphicsOp>& ops, Graphics& graphics);
};

struct ArtworkShapeFactory : ArtworkPackage::Factory {
    std::vector<ArtworkGraphicsOp> graphics;
    std::shared_ptr<DisplayObject> make() const override;
};

struct ArtworkTextFactory : ArtworkPackage::Factory {
    double width = 100, height = 100;
    std::string text;
    bool html = false;
    TextFormat format = TextFormat::defaults();
    bool input = false, multiline = false, wordWrap = false, password = false, selectable = true;
    TextAutoSize autoSize = TextAutoSize::NONE;
    std::string restrict;
    int maxChars = 0;
    int tabIndex = -1;
    bool background = false, border = false;
    std::uint32_t backgroundColor = 0xFFFFFF, borderColor = 0x000000;
    std::shared_ptr<DisplayObject> make() const override;
};

struct ArtworkBitmapFactory : ArtworkPackage::Factory {
    std::shared_ptr<BitmapData> image;  // never handed out: instances get a copy
    std::vector<std::uint8_t> encoded;  // the image file it was decoded from, for ArtworkImageWriter
    bool smoothing = true;
    std::shared_ptr<DisplayObject> make() const override;
};

struct ArtworkClipFactory : ArtworkPackage::Factory {
    // What a placement of the timeline makes, kept beside it so that the clip can be written out
    // again (ArtworkImageWriter): the timeline itself holds only the functions that make them.
    struct Child {
        std::shared_ptr<const Factory> factory;
        bool mouseEnabled = true;
    };

    std::shared_ptr<const Timeline> timeline;
    std::vector<std::vector<Child>> children;  // per frame, in the order of its placements
    std::vector<ArtworkGraphicsOp> graphics;
    bool play = false;
    bool mouseChildren = true;
    std::shared_ptr<DisplayObject> make() const override;

    // Appends a child to `frame` (the last frame of `children`): `placement` gets the function
    // that makes it from `factory` with its name and pointer flag. Counts its objects and depth.
    void addChild(Timeline::Frame& frame, Timeline::Placement placement,
                  std::shared_ptr<const Factory> factory, bool mouseEnabled);
};

}  // namespace platform
