// Writes an artwork package in its scrambled form (marker and key stream of PackageScrambler), or
// back. The package is checked before it is scrambled, so a broken package is never shipped.
//
//   artwork-scramble pack.json pack.bin
//   artwork-scramble --unscramble pack.bin pack.json

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/PackageScrambler.h"

int main(int argc, char** argv) {
    CLI::App cli{"Writes an artwork package in the scrambled form, or back."};
    std::string input, output;
    bool unscramble = false, noCheck = false;
    cli.add_option("input", input, "the package file to read")->required();
    cli.add_option("output", output, "the file to write")->required();
    cli.add_flag("--unscramble", unscramble, "write the plain package of a scrambled file");
    cli.add_flag("--no-check", noCheck, "do not check that the package reads (for packages that use others)");
    CLI11_PARSE(cli, argc, argv);

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "artwork-scramble: cannot read %s\n", input.c_str());
        return 1;
    }
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> package = platform::PackageScrambler::unpack(file);
    if (!noCheck) {
        // A package may stand alone or build on the app's package.
        platform::ArtworkLibrary alone, onApp;
        for (const auto& appPackage : platform::ArtworkLibrary::app().packages()) {
            onApp.add(appPackage);
        }
        platform::ArtworkError error, errorOnApp;
        if (!alone.load(package.data(), package.size(), &error) &&
            !onApp.load(package.data(), package.size(), &errorOnApp)) {
            const auto& shown = error.message.find("unknown") != std::string::npos ? errorOnApp : error;
            std::fprintf(stderr, "artwork-scramble: %s is refused: %s\n", input.c_str(),
                         shown.text().c_str());
            return 1;
        }
    }
    std::vector<std::uint8_t> result = unscramble ? package : platform::PackageScrambler::scramble(package);
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(result.data()), static_cast<std::streamsize>(result.size()));
    if (!out) {
        std::fprintf(stderr, "artwork-scramble: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
