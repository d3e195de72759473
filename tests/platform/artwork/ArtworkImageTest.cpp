// The binary image of a package: it must give back the package it was written from, field for
// field, and refuse damaged bytes without reading past them (run under ASan).
#include "platform/artwork/ArtworkImageReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/artwork/AppPackageJson.h"
#include "platform/artwork/ArtworkFactory.h"
#include "platform/artwork/ArtworkImageWriter.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkParser.h"
#include "platform/artwork/Base64.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"

namespace platform {
namespace {

using Factory = ArtworkPackage::Factory;

void expectSameOps(const std::vector<ArtworkGraphicsOp>& a, const std::vector<ArtworkGraphicsOp>& b,
                   const std::string& where) {
    // The sizes must match before the loop uses one index for both lists.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].op, b[i].op) << where;
        EXPECT_EQ(a[i].color, b[i].color) << where;
        EXPECT_EQ(a[i].color2, b[i].color2) << where;
        // Compares the bytes of the whole array, not the values. This is stricter than ==: 0 and
        // -0 differ, and slots an operation does not use have to match as well.
        EXPECT_EQ(std::memcmp(a[i].v, b[i].v, sizeof a[i].v), 0) << where;
    }
}

// Compares two factories field by field. A placed named symbol is compared by its name: the
// symbols themselves are compared once each, from the package.
void expectSame(const Factory& a, const Factory& b, const std::string& where) {
    // The casts below rely on both factories being of the same kind, so a difference has to end
    // the comparison here.
    ASSERT_EQ(a.kind, b.kind) << where;
    EXPECT_EQ(a.symbol, b.symbol) << where;
    // The object count and the depth include what the children hold, so they catch a difference
    // further down before the children are compared.
    EXPECT_EQ(a.objects, b.objects) << where;
    EXPECT_EQ(a.depth, b.depth) << where;
    switch (a.kind) {
        case ArtworkPackage::Kind::SHAPE:
            expectSameOps(static_cast<const ArtworkShapeFactory&>(a).graphics,
                          static_cast<const ArtworkShapeFactory&>(b).graphics, where);
            break;
        case ArtworkPackage::Kind::TEXT: {
            const auto& x = static_cast<const ArtworkTextFactory&>(a);
            const auto& y = static_cast<const ArtworkTextFactory&>(b);
            EXPECT_EQ(x.width, y.width) << where;
            EXPECT_EQ(x.height, y.height) << where;
            EXPECT_EQ(x.text, y.text) << where;
            EXPECT_EQ(x.html, y.html) << where;
            EXPECT_TRUE(x.format == y.format) << where;
            EXPECT_EQ(
                std::tie(x.input, x.multiline, x.wordWrap, x.password, x.selectable, x.background, x.border),
                std::tie(y.input, y.multiline, y.wordWrap, y.password, y.selectable, y.background, y.border))
                << where;
            EXPECT_EQ(x.autoSize, y.autoSize) << where;
            EXPECT_EQ(x.restrict, y.restrict) << where;
            EXPECT_EQ(x.maxChars, y.maxChars) << where;
            EXPECT_EQ(x.tabIndex, y.tabIndex) << where;
            EXPECT_EQ(x.backgroundColor, y.backgroundColor) << where;
            EXPECT_EQ(x.borderColor, y.borderColor) << where;
            break;
        }
        case ArtworkPackage::Kind::BITMAP: {
            const auto& x = static_cast<const ArtworkBitmapFactory&>(a);
            const auto& y = static_cast<const ArtworkBitmapFactory&>(b);
            EXPECT_EQ(x.smoothing, y.smoothing) << where;
            EXPECT_EQ(x.encoded, y.encoded) << where;
            // Both images must exist before their size and pixels are read.
            ASSERT_TRUE(x.image && y.image) << where;
            // Only a spot check of the decoded picture; the encoded bytes above are compared in
            // full.
            EXPECT_EQ(x.image->width(), y.image->width()) << where;
            EXPECT_EQ(x.image->getPixel32(0, 0), y.image->getPixel32(0, 0)) << where;
            break;
        }
        case ArtworkPackage::Kind::CLIP: {
            const auto& x = static_cast<const ArtworkClipFactory&>(a);
            const auto& y = static_cast<const ArtworkClipFactory&>(b);
            expectSameOps(x.graphics, y.graphics, where);
            EXPECT_EQ(x.play, y.play) << where;
            EXPECT_EQ(x.mouseChildren, y.mouseChildren) << where;
            // The counts of frames and of placements are asserted before they serve as indexes
            // into the second clip.
            ASSERT_EQ(x.timeline->frames.size(), y.timeline->frames.size()) << where;
            for (std::size_t f = 0; f < x.timeline->frames.size(); ++f) {
                const auto& fx = x.timeline->frames[f];
                const auto& fy = y.timeline->frames[f];
                EXPECT_EQ(fx.labels, fy.labels) << where;
                ASSERT_EQ(fx.placements.size(), fy.placements.size()) << where;
                for (std::size_t i = 0; i < fx.placements.size(); ++i) {
                    const auto& p = fx.placements[i];
                    const auto& q = fy.placements[i];
                    const std::string at = where + " frame " + std::to_string(f + 1) + " child " + p.key;
                    EXPECT_EQ(p.key, q.key) << at;
                    EXPECT_EQ(p.name, q.name) << at;
                    EXPECT_TRUE(p.sameValues(q)) << at;
                    // The children lists run parallel to the timeline: children[f][i] is what
                    // placements[i] of frame f puts on the stage.
                    const auto& cx = x.children[f][i];
                    const auto& cy = y.children[f][i];
                    EXPECT_EQ(cx.mouseEnabled, cy.mouseEnabled) << at;
                    // An empty symbol name means the child was defined inline. It has no entry of
                    // its own in the package, so it must be compared here by going down into it.
                    if (cx.factory->symbol.empty()) {
                        expectSame(*cx.factory, *cy.factory, at);
                    } else {
                        EXPECT_EQ(cx.factory->symbol, cy.factory->symbol) << at;
                    }
                }
            }
            break;
        }
    }
}

// Both ways of reading an image, which must check it alike.
using Reader = std::shared_ptr<const ArtworkPackage> (*)(const std::uint8_t*, std::size_t, ArtworkError*);
// The damage tests loop over this table, so that a check present in only one of the two readers
// shows up as a failure.
const Reader READERS[] = {&ArtworkImageReader::read, &ArtworkImageReader::readInPlace};

void expectSamePackage(const ArtworkPackage& a, const ArtworkPackage& b) {
    EXPECT_EQ(a.fonts(), b.fonts());
    // Equal name lists are a precondition of the at() below, which throws for a name the second
    // package lacks.
    ASSERT_EQ(a.symbolNames(), b.symbolNames());
    for (const auto& [name, factory] : ArtworkParser::symbolsOf(a)) {
        // resolved() gives the full definition even for a package read in place, where a symbol is
        // decoded only on demand. The comparison thus works for either way of reading.
        expectSame(factory->resolved(), ArtworkParser::symbolsOf(b).at(name)->resolved(), name);
    }
}

std::vector<std::uint8_t> imageOf(const ArtworkPackage& package) {
    std::vector<std::uint8_t> image;
    ArtworkError error;
    // ASSERT cannot be used in a function that returns a value, so a failed write is recorded here
    // and the caller goes on with whatever image there is.
    EXPECT_TRUE(ArtworkImageWriter::write(package, image, &error)) << error.text();
    return image;
}

// Every kind of definition and every setting that differs from its default.
std::string everyFeature() {
    auto picture = BitmapData::create(3, 2, true, 0x80FF0000);
    // The last pixel differs from all the others. A picture whose rows or size went wrong would
    // not have green in this place.
    picture->setPixel32(2, 1, 0xFF00FF00);
    // Besides the plain cases this holds values that are easy to lose: a negative scale, a
    // fraction, letters outside ASCII, a frame without children and a text with hardly any
    // settings, which must come back with its defaults.
    return R"({"fonts": {"body": "DejaVu Sans", "mono": "DejaVu Sans Mono"}, "symbols": {
      "P": {"type": "bitmap", "smoothing": false, "png": ")" +
           Base64::encode(picture->encodePng()) + R"("},
      "S": {"type": "shape", "graphics": [["lineStyle", 2, "#FFFFFF", 0.5], ["lineStyle"],
            ["beginGradientFill", "#000000", 1, "#FFFFFF", 0.5, 45], ["moveTo", 0, 0], ["lineTo", 3, 4],
            ["curveTo", 5, 5, 10, 0], ["drawRoundRect", 0, 0, 20, 10, 4], ["drawRoundRect", 0, 0, 20, 10, 4, 6],
            ["beginFill", 2763827, 0.25], ["drawRect", 1, 2, 3, 4], ["drawCircle", 5, 5, 2],
            ["drawEllipse", 0, 0, 8, 4], ["endFill"]]},
      "T": {"type": "text", "width": 320, "height": 48, "html": "<b>Hola</b> ñandú", "input": true,
            "restrict": "a-z", "maxChars": 4, "multiline": true, "wordWrap": true, "password": true,
            "selectable": false, "autoSize": "center", "background": true, "backgroundColor": "#102030",
            "border": true, "borderColor": "#405060", "tabIndex": 3,
            "format": {"font": "mono", "size": 20, "color": "#CEDE00", "bold": true, "italic": true,
                       "underline": true, "align": "justify", "leading": -2.5, "letterSpacing": 1.5}},
      "U": {"type": "text", "text": "plain"},
      "C": {"type": "clip", "play": true, "mouseChildren": false, "graphics": [["beginFill", "#2A2C33"]],
          "frames": [
          {"label": "a", "children": [{"symbol": "S", "name": "s", "x": 1.5, "y": -2, "alpha": 0.5},
                                      {"symbol": "P", "visible": false, "mouseEnabled": false}]},
          {"labels": ["b", "c"], "children": [{"symbol": "T", "name": "t", "rotation": 30, "scaleX": -1},
              {"inline": {"type": "clip", "children": [{"symbol": "S"}, {"symbol": "U", "scaleY": 3}]}}]},
          {}],
          "always": [{"symbol": "S", "key": "k", "scale": 2}]}
    }})";
}

TEST(ArtworkImageTest, TheEmbeddedImageIsTheAppPackageAsItsJsonBuildsIt) {
    const std::string json = appPackageJson();
    // Without the build folder there is nothing to compare with, so the test fails here with the
    // reason instead of with a parse error.
    ASSERT_FALSE(json.empty()) << "no app.artwork.json in the build folder";
    ArtworkError error;
    auto fromJson = ArtworkPackage::parse(json, &error);
    ASSERT_NE(fromJson, nullptr) << error.text();
    auto fromImage = ArtworkImageReader::read(ArtworkLibrary::embeddedImage(),
                                              ArtworkLibrary::embeddedImageSize(), &error);
    ASSERT_NE(fromImage, nullptr) << error.text();
    expectSamePackage(*fromJson, *fromImage);
    const std::vector<std::uint8_t> embedded(
        ArtworkLibrary::embeddedImage(),
        ArtworkLibrary::embeddedImage() + ArtworkLibrary::embeddedImageSize());
    // Stronger than equal packages: writing the same package must give the same bytes. Compared
    // inside EXPECT_TRUE so that a failure does not print the whole image.
    EXPECT_TRUE(imageOf(*fromJson) == embedded);

    // Read in place, every symbol decoded on demand is the same, and writes the same image.
    auto inPlace = ArtworkImageReader::readInPlace(ArtworkLibrary::embeddedImage(),
                                                   ArtworkLibrary::embeddedImageSize(), &error);
    ASSERT_NE(inPlace, nullptr) << error.text();
    expectSamePackage(*fromJson, *inPlace);
    // Writing needs each symbol in full, so this also takes the symbols decoded on demand through
    // the writer.
    EXPECT_TRUE(imageOf(*inPlace) == embedded);
}

TEST(ArtworkImageTest, ASymbolReadInPlaceIsDecodedOnceAndSharedByTheClipsThatPlaceIt) {
    auto package =
        ArtworkPackage::parse(R"({"symbols": {"S": {"type": "shape", "graphics": [["drawRect", 0, 0, 7, 9]]},
        "C": {"type": "clip", "children": [{"symbol": "S", "name": "a"}, {"symbol": "S", "name": "b"}]},
        "D": {"type": "clip", "children": [{"symbol": "C", "name": "c"}]}}})");
    ASSERT_NE(package, nullptr);
    // Must outlive inPlace, which goes on reading from these bytes when a symbol is first needed.
    const auto image = imageOf(*package);
    auto inPlace = ArtworkImageReader::readInPlace(image.data(), image.size());
    ASSERT_NE(inPlace, nullptr);
    const auto& symbols = ArtworkParser::symbolsOf(*inPlace);
    // D holds C and C holds S, which makes a depth of 3. The four objects are D, C and the two
    // instances of S. Both numbers are checked before anything has been instantiated.
    EXPECT_EQ(symbols.at("D")->depth, 3);
    EXPECT_EQ(symbols.at("D")->objects, 4u);

    auto d = std::dynamic_pointer_cast<Clip>(inPlace->instantiate("D"));
    ASSERT_NE(d, nullptr);
    auto c = d->getChildAs<Clip>("c");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->getChildByName("b"), nullptr);
    const auto& clip = static_cast<const ArtworkClipFactory&>(symbols.at("C")->resolved());
    // A clip written without "frames" has a single frame, so both placements are found under index
    // 0.
    ASSERT_EQ(clip.children.size(), 1u);
    // Addresses are compared, not contents: both placements must point at the one decoded S that
    // the package holds, since two equal copies would mean that it was decoded twice.
    EXPECT_EQ(clip.children[0][0].factory.get(), &symbols.at("S")->resolved());
    EXPECT_EQ(clip.children[0][1].factory.get(), &symbols.at("S")->resolved());
}

TEST(ArtworkImageTest, EverySettingOfEveryKindSurvivesTheImage) {
    ArtworkError error;
    auto package = ArtworkPackage::parse(everyFeature(), &error);
    ASSERT_NE(package, nullptr) << error.text();
    const auto image = imageOf(*package);
    auto again = ArtworkImageReader::read(image.data(), image.size(), &error);
    ASSERT_NE(again, nullptr) << error.text();
    expectSamePackage(*package, *again);
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(again->instantiate("P"));
    ASSERT_NE(bitmap, nullptr);
    // The general comparison looks at the first pixel only, so the odd one in the opposite corner
    // is checked here.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(2, 1), 0xFF00FF00u);
}

TEST(ArtworkImageTest, APackageThatPlacesAnotherPackagesSymbolHasNoImage) {
    ArtworkLibrary library;
    ASSERT_NE(library.load(
                  reinterpret_cast<const std::uint8_t*>("{\"symbols\": {\"A\": {\"type\": \"shape\"}}}"), 39),
              nullptr);
    // The library given as the last argument is what lets B place the symbol A, although this
    // package does not define A.
    auto later = ArtworkPackage::parse(
        R"({"symbols": {"B": {"type": "clip", "children": [{"symbol": "A"}]}}})", nullptr, &library);
    ASSERT_NE(later, nullptr);
    std::vector<std::uint8_t> image;
    ArtworkError error;
    // An image places children by the number of a record within itself, so a symbol that belongs
    // to another package cannot be written.
    EXPECT_FALSE(ArtworkImageWriter::write(*later, image, &error));
    // The error names the symbol that could not be written, A, and not the clip B that places it.
    EXPECT_EQ(error.symbol, "A");
}

// Offsets in the image of a tiny package, found by the bytes written there.
struct Damage {
    // Label of the case, printed when its check fails.
    const char* what;
    // Changes a copy of a good image, or makes it longer.
    std::function<void(std::vector<std::uint8_t>&)> apply;
    // A part of the text the reader's error must contain, so that a refusal for the wrong reason
    // also fails.
    const char* message;
};

// Reads four bytes with the lowest first: 2C 01 00 00 gives 300. The top byte is made unsigned
// before the shift, because a value of 128 or more moved up by 24 would not fit a signed int. The
// caller must see to it that four bytes are there.
std::uint32_t u32At(const std::vector<std::uint8_t>& image, std::size_t at) {
    return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | std::uint32_t(image[at + 3]) << 24;
}

// Where the first record starts in an image of a package without fonts: after the magic and the
// version, the string table, the count of fonts and the count of records.
std::size_t firstRecord(const std::vector<std::uint8_t>& image) {
    // The magic and the version take the first eight bytes, and the count of strings follows
    // directly.
    std::size_t at = 8;
    const std::uint32_t strings = u32At(image, at);
    at += 4;
    for (std::uint32_t i = 0; i < strings; ++i) {
        // A string is stored as its length in four bytes and then its characters, so "S" moves the
        // position on by five.
        at += 4 + u32At(image, at);
    }
    return at + 4 + 4;
}

TEST(ArtworkImageTest, DamagedImagesAreRefusedAtTheBrokenByte) {
    auto package =
        ArtworkPackage::parse(R"({"symbols": {"S": {"type": "shape", "graphics": [["drawRect", 0, 0, 7, 9]]},
        "C": {"type": "clip", "children": [{"symbol": "S", "name": "a"}, {"symbol": "S", "name": "b"}]}}})");
    ASSERT_NE(package, nullptr);
    const auto good = imageOf(*package);
    // Shows that the undamaged image is accepted, so the refusals below are due to the damage
    // alone.
    ASSERT_NE(ArtworkImageReader::read(good.data(), good.size()), nullptr);

    // The early cases use fixed places: the magic at byte 0, the version at byte 6 and the count
    // of strings in bytes 8 to 11. The later ones have to work out where to write, as their place
    // depends on what comes before it in the image.
    const Damage cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "not an artwork image"},
        {"version", [](auto& b) { b[6] = 9; }, "unknown version"},
        {"a huge string count", [](auto& b) { b[8] = b[9] = b[10] = b[11] = 0xFF; },
         "more than the image holds"},
        {"a trailing byte", [](auto& b) { b.push_back(0); }, "bytes after the last record"},
        {"an unknown kind", [&](auto& b) { b[firstRecord(good)] = 7; }, "unknown kind 7"},
        {"a number that is not finite",
         [](auto& b) {
             // The package draws a rectangle 7 wide. The search looks for the eight bytes of that
             // number and puts a NaN in their place, so the test needs no knowledge of how
             // operations are laid out. Changing the 7 in the package would leave the search
             // without a match.
             double nan = std::nan("");
             std::size_t at = 0;
             double seven = 7;
             for (std::size_t i = 0; i + 8 <= b.size(); ++i) {
                 if (std::memcmp(&b[i], &seven, 8) == 0) {
                     at = i;
                 }
             }
             std::memcpy(&b[at], &nan, 8);
         },
         "not finite"},
        {"a child placed before its record",
         [&](auto& b) {
             // The clip is the last record; its first placement names record 0 (the shape).
             std::size_t at = good.size() - 2 * (4 + 4 + 4 + 1) + 8;
             // The image ends with the clip's two placements of 13 bytes each, and the record
             // number lies 8 bytes into a placement. Writing 1 there makes the clip, which is
             // record 1, place itself instead of the shape in record 0.
             b[at] = 1;
         },
         "not before it"},
    };
    for (const auto reader : READERS) {
        for (const auto& c : cases) {
            // Each case starts from a fresh copy, so damage does not pile up.
            auto bad = good;
            c.apply(bad);
            ArtworkError error;
            EXPECT_EQ(reader(bad.data(), bad.size(), &error), nullptr) << c.what;
            EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.text();
            // rfind with position 0 tests whether the text starts with "byte ", which means that
            // the reader told where in the image it stopped.
            EXPECT_EQ(error.place.rfind("byte ", 0), 0u) << c.what;
        }
        // Tries each length from nothing up to one byte short of the whole. The size passed in is
        // the only sign of the cut: the bytes after it are still in memory, so a refusal proves
        // that the reader keeps to the size it was given.
        for (std::size_t cut = 0; cut < good.size(); ++cut) {
            ArtworkError error;
            EXPECT_EQ(reader(good.data(), cut, &error), nullptr) << cut;
        }
    }
}

TEST(ArtworkImageTest, RandomlyDamagedImagesNeverCrash) {
    auto package = ArtworkPackage::parse(everyFeature());
    ASSERT_NE(package, nullptr);
    const auto good = imageOf(*package);
    // The seed is fixed, so a failing round comes back in the next run.
    std::mt19937 random(20270101);
    for (int round = 0; round < 3000; ++round) {
        auto bad = good;
        // Between one and four bytes are overwritten, by the round number: one in round 0, four in
        // round 3. A random byte may happen to equal the old one, so an image can also stay as it
        // was.
        for (int flips = 1 + round % 4; flips > 0; --flips) {
            bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
        }
        for (const auto reader : READERS) {
            // Damage that hits a colour or a coordinate can leave a valid image, so acceptance is
            // no failure here.
            if (auto read = reader(bad.data(), bad.size(), nullptr)) {
                for (const auto& name : read->symbolNames()) {
                    // Reading in place puts off decoding, so some damaged bytes may be looked at
                    // only now. The result is not checked; the point is that the call comes back.
                    read->instantiate(name);
                }
            }
        }
    }
}

}  // namespace
}  // namespace platform
