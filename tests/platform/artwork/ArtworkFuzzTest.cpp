// Generated bad input for the package parser: random mutations and truncations of valid packages
// must be refused or accepted whole, never crash, hang or grow without bound (run under ASan).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/artwork/AppPackageJson.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkPackage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"

namespace platform {
namespace {

// A valid package with one symbol of each kind, small enough that a random change often hits
// something that matters. It uses labels, inline children, a keyed "always" child and a gradient,
// so that many branches of the parser are within reach of a mutation.
std::string richPackage() {
    auto image = BitmapData::create(2, 2, true, 0xFF336699);
    auto png = image->encodePng();
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Packs three bytes into 24 bits and writes them as four characters of six bits each. Bytes
    // missing in the last group count as zero and their characters become '=': one byte left over
    // gives two characters and "==".
    for (std::size_t i = 0; i < png.size(); i += 3) {
        unsigned v =
            png[i] << 16 | (i + 1 < png.size() ? png[i + 1] << 8 : 0) | (i + 2 < png.size() ? png[i + 2] : 0);
        b64 += A[v >> 18 & 63];
        b64 += A[v >> 12 & 63];
        b64 += i + 1 < png.size() ? A[v >> 6 & 63] : '=';
        b64 += i + 2 < png.size() ? A[v & 63] : '=';
    }
    return R"({"format": "tornevik-artwork/1", "fonts": {"f": "DejaVu Sans"}, "symbols": {
      "P": {"type": "bitmap", "png": ")" +
           b64 + R"("},
      "S": {"type": "shape", "graphics": [["lineStyle", 2, "#FFFFFF", 0.5], ["beginGradientFill", 0, 1, 16777215, 0.5, 45],
             ["moveTo", 0, 0], ["curveTo", 5, 5, 10, 0], ["drawRoundRect", 0, 0, 20, 10, 4], ["endFill"]]},
      "T": {"type": "text", "text": "Hola", "input": true, "restrict": "a-z", "maxChars": 4,
            "format": {"font": "f", "size": 20, "align": "right"}},
      "C": {"type": "clip", "play": true, "frames": [
          {"label": "a", "children": [{"symbol": "S", "name": "s", "x": 1, "alpha": 0.5}, {"symbol": "P"}]},
          {"labels": ["b", "c"], "children": [{"symbol": "T", "name": "t", "rotation": 30},
              {"inline": {"type": "clip", "children": [{"symbol": "S"}]}}]}],
          "always": [{"symbol": "S", "key": "k", "scale": 2}]}
    }})";
}

// Accepting a package is not enough: its symbols are also built and each clip is taken through its
// frames, since a bad value could do its harm only there.
void exercise(const ArtworkPackage& package) {
    for (const auto& name : package.symbolNames()) {
        auto object = package.instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        if (auto clip = std::dynamic_pointer_cast<Clip>(object)) {
            // Frames are numbered from 1, so the last one is totalFrames() itself.
            for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
                clip->gotoAndStop(frame);
            }
        }
    }
}

TEST(ArtworkFuzzTest, MutatedAndTruncatedPackagesNeverCrash) {
    const std::vector<std::string> seeds = {
        richPackage(),
        appPackageJson(),
    };
    for (const auto& seed : seeds) {
        // Also stops the test when the build folder is not known, because the app's package is
        // then "" and does not parse.
        ASSERT_NE(ArtworkPackage::parse(seed), nullptr);
    }
    // A fixed seed gives the same series of mutations on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261223);
    const std::string interesting = "{}[]\",:0-9e.\\tfn \x00\xff";
    int accepted = 0;
    for (int round = 0; round < 1200; ++round) {
        // The rounds take the two seeds in turn, 600 each.
        std::string text = seeds[round % seeds.size()];
        int mutations = 1 + int(random() % 6);
        // The emptiness check keeps the remainder below from dividing by zero after a truncation
        // or an erase has left nothing.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            std::size_t at = random() % text.size();
            switch (random() % 5) {
                case 0:
                    text[at] = char(random() % 256);
                    break;
                case 1:
                    text[at] = interesting[random() % interesting.size()];
                    break;
                case 2:
                    text.erase(at, 1 + random() % 16);
                    break;
                case 3:
                    // Copies up to 32 bytes from elsewhere in the text, which tends to give
                    // repeated keys and doubled brackets rather than plain noise.
                    text.insert(at, text.substr(random() % text.size(), 1 + random() % 32));
                    break;
                case 4:
                    text.resize(at);  // truncation
                    break;
            }
        }
        ArtworkError error;
        auto package = ArtworkPackage::parse(text, &error);
        if (package) {
            ++accepted;
            exercise(*package);
        } else {
            // A refusal must come with a reason; a null package and an empty message together are
            // a failure.
            EXPECT_FALSE(error.message.empty());
        }
    }
    // Some mutations land in strings or numbers and keep the package valid: those were exercised.
    EXPECT_GT(accepted, 0);
}

TEST(ArtworkFuzzTest, EveryTruncationIsRefusedAsTruncated) {
    const std::string text = richPackage();
    // Steps of seven bytes keep the number of parses low and still cut inside keys, numbers and
    // the picture data. The full length is never tried, as it would be valid.
    for (std::size_t size = 0; size < text.size(); size += 7) {
        ArtworkError error;
        EXPECT_EQ(ArtworkPackage::parse(text.substr(0, size), &error), nullptr) << size;
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(ArtworkFuzzTest, DeepNestingAndLongChainsAreHandled) {
    ArtworkError error;
    // The limit has to stop this while reading; going one call deeper for each of 100000 brackets
    // could use up the stack.
    EXPECT_EQ(ArtworkPackage::parse(std::string(100000, '['), &error), nullptr);
    EXPECT_NE(error.message.find("nested too deeply (more than 512 levels)"), std::string::npos)
        << error.text();
    // 512 levels in all are still read (and refused by the reader for what they hold).
    const int arrays = ArtworkPackage::MAX_DOCUMENT_DEPTH - 1;
    EXPECT_EQ(ArtworkPackage::parse(
                  "{\"symbols\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}", &error),
              nullptr);
    // The document is still refused, but for another reason than its depth, which proves that the
    // limit is not one too low.
    EXPECT_EQ(error.message.find("nested"), std::string::npos) << error.text();
    std::string deep = R"({"symbols": {"A": )";
    // Each turn opens an object, an array and another object, so 200 turns make 600 levels of JSON
    // and pass the limit of 512.
    for (int i = 0; i < 200; ++i) {
        deep += R"({"type": "clip", "children": [{"inline": )";
    }
    deep += R"({"type": "shape"})";
    for (int i = 0; i < 200; ++i) {
        deep += "}]}";
    }
    deep += "}}";
    EXPECT_EQ(ArtworkPackage::parse(deep, &error), nullptr);
    EXPECT_NE(error.message.find("nested too deeply"), std::string::npos) << error.text();

    // Chains of symbols, each holding the next: read without deep recursion; instances nest
    // only as deep as the limit allows.
    auto chain = [](int length) {
        std::string text = R"({"symbols": {"S0": {"type": "shape"})";
        for (int i = 1; i < length; ++i) {
            text += ", \"S" + std::to_string(i) + "\": {\"type\": \"clip\", \"children\": [{\"symbol\": \"S" +
                    std::to_string(i - 1) + "\"}]}";
        }
        return text + "}}";
    };
    EXPECT_EQ(ArtworkPackage::parse(chain(3000), &error), nullptr);
    EXPECT_NE(error.message.find("nested too deeply"), std::string::npos) << error.text();
    // Exactly at the limit the package is accepted. Numbering starts at S0, so the symbol that
    // holds the whole chain is the limit minus one.
    auto package = ArtworkPackage::parse(chain(ArtworkPackage::MAX_NESTING_DEPTH), &error);
    ASSERT_NE(package, nullptr) << error.text();
    EXPECT_NE(package->instantiate("S" + std::to_string(ArtworkPackage::MAX_NESTING_DEPTH - 1)), nullptr);
}

}  // namespace
}  // namespace platform
