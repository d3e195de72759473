// Renders one symbol of an artwork package to a PNG, for reviewing artwork without the app.
//
//   artwork-render --symbol A_Button --label mouse_over --out button.png
//   artwork-render --package pack.json --symbol A_Main --frame 2 --scale 0.5 --out main.png

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/PackageScrambler.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"

namespace {

// Turns "#336699" or "336699" into 0xFF336699, fully opaque, and "none" into 0, fully transparent.
// The length and digits are checked first so that stoul cannot throw; on false, argb is left
// unchanged.
bool parseColor(const std::string& text, std::uint32_t& argb) {
    if (text == "none") {
        argb = 0;
        return true;
    }
    std::string hex = text.rfind('#', 0) == 0 ? text.substr(1) : text;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    argb = 0xFF000000u | static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "artwork-render: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Renders a symbol of an artwork package to a PNG."};
    std::string packagePath, symbol, label, out, background = "none";
    // Zero means that no frame was asked for; the option's check rejects it as user input.
    int frame = 0;
    double scale = 1, margin = 0;
    bool list = false;
    cli.add_option("--package", packagePath, "package file, plain or scrambled (default: the app's own)");
    cli.add_option("--symbol", symbol, "the symbol to render");
    cli.add_option("--frame", frame, "frame of a clip, from 1")->check(CLI::PositiveNumber);
    cli.add_option("--label", label, "frame label of a clip");
    cli.add_option("--out", out, "the PNG to write");
    cli.add_option("--scale", scale, "pixels per design unit")->check(CLI::Range(0.01, 16.0));
    cli.add_option("--margin", margin, "design units around the symbol's bounds")
        ->check(CLI::Range(0.0, 1000.0));
    cli.add_option("--background", background, "#RRGGBB, or none for transparent");
    cli.add_flag("--list", list, "list the package's symbols instead");
    CLI11_PARSE(cli, argc, argv);

    platform::ArtworkLibrary library;
    platform::ArtworkError error;
    if (packagePath.empty()) {
        // The app's package can itself have failed to load, so its error is looked at before the
        // first package is taken from the list.
        if (platform::ArtworkLibrary::appError().isSet()) {
            return fail("the app's package is refused: " + platform::ArtworkLibrary::appError().text());
        }
        library.add(platform::ArtworkLibrary::app().packages().front());
    } else {
        std::ifstream in(packagePath, std::ios::binary);
        if (!in) {
            return fail("cannot read " + packagePath);
        }
        std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        // Every file goes through unpack(), whichever of the two accepted forms it has, and load()
        // then judges the resulting bytes.
        auto bytes = platform::PackageScrambler::unpack(file);
        if (!library.load(bytes.data(), bytes.size(), &error)) {
            return fail(packagePath + " is refused: " + error.text());
        }
    }
    // Listing ends the program before the next check, so --list needs neither --symbol nor --out.
    if (list) {
        for (const auto& name : library.packages().back()->symbolNames()) {
            std::printf("%s\n", name.c_str());
        }
        return 0;
    }
    if (symbol.empty() || out.empty()) {
        return fail("--symbol and --out are needed (see --help)");
    }
    std::uint32_t fill = 0;
    if (!parseColor(background, fill)) {
        return fail("--background takes #RRGGBB or none");
    }
    auto object = library.instantiate(symbol);
    if (!object) {
        return fail("no symbol named " + symbol);
    }
    // A label wins when both options are given. Without either, the object stays as instantiate()
    // returned it and need not be a clip.
    if (frame > 0 || !label.empty()) {
        auto clip = std::dynamic_pointer_cast<platform::Clip>(object);
        if (!clip) {
            return fail(symbol + " is not a clip: it has no frames");
        }
        bool moved = label.empty() ? clip->gotoAndStop(frame) : clip->gotoAndStop(label);
        if (!moved) {
            return fail(symbol + " has no frame " +
                        (label.empty() ? std::to_string(frame) : "labelled " + label));
        }
    }
    // Measured after the frame is chosen, since a clip's frames can differ in extent. Infinite or
    // NaN bounds are refused because converting them to int below would be undefined.
    platform::Rect bounds = object->getBounds(object.get());
    if (bounds.isEmpty() || !bounds.isFinite()) {
        return fail(symbol + " draws nothing");
    }
    // The margin is in design units, counts on both sides and is scaled too. Rounding up keeps a
    // partly covered last pixel: width 100.5, margin 2 and scale 0.5 give 52.25, so 53 pixels.
    int width = static_cast<int>(std::ceil((bounds.width + 2 * margin) * scale));
    int height = static_cast<int>(std::ceil((bounds.height + 2 * margin) * scale));
    auto image = platform::BitmapData::create(width, height, true, fill);
    if (!image) {
        return fail("the picture would be too large (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
    }
    // Moves first and scales second, so that the margin grows with the scale just as in the size
    // above. With bounds.x -20, margin 5 and scale 2, the left edge goes to 5 and then to pixel
    // 10.
    platform::Matrix transform = platform::Matrix::translation(margin - bounds.x, margin - bounds.y)
                                     .concat(platform::Matrix::scaling(scale, scale));
    // A failed draw skips the save, so no PNG is written from an incomplete picture.
    if (!image->draw(*object, transform, true) || !image->savePng(out)) {
        return fail("cannot draw or write " + out);
    }
    std::printf("%s: %d x %d pixels\n", out.c_str(), width, height);
    return 0;
}
