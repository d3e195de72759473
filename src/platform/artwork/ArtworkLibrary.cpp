/*
 * Keeps an ordered list of packages and answers each lookup from the first one that defines the
 * name. Packages enter through load(), which parses bytes with this library as the base, or
 * through add(), which takes a finished package and checks its names against those present. The
 * program-wide library is made on the first call of app() and starts with the embedded image.
 */
#include "platform/artwork/ArtworkLibrary.h"

#include <cstdio>

#include "platform/artwork/ArtworkImageReader.h"
#include "platform/display/DisplayObject.h"

// The app's package as a binary image, compiled in from assets/ by the build (AppArtwork.cpp).
extern "C" const unsigned char tornevik_app_artwork_image[];
extern "C" const std::size_t tornevik_app_artwork_image_size;

namespace platform {

namespace {

// A local static exists from its first use, so app() can write to it even while other statics are
// still being initialized.
ArtworkError& appErrorStorage() {
    static ArtworkError error;
    return error;
}

}  // namespace

ArtworkLibrary& ArtworkLibrary::app() {
    // Initialized once, even with several threads calling, and never deleted, so the library stays
    // usable while other statics are destroyed at exit.
    static ArtworkLibrary* library = [] {
        auto* created = new ArtworkLibrary();
        ArtworkError error;
        auto package = ArtworkImageReader::readInPlace(embeddedImage(), embeddedImageSize(), &error);
        if (!package || !created->add(package, &error)) {
            // A refusal is stored and printed but does not stop the program: the library is still
            // returned, just without the embedded package.
            appErrorStorage() = error;
            std::fprintf(stderr, "tornevik: the app's artwork package is refused: %s\n",
                         error.text().c_str());
        }
        return created;
    }();
    return *library;
}

const ArtworkError& ArtworkLibrary::appError() {
    // Makes sure the embedded package has been read; before that the stored error would say
    // nothing.
    app();
    return appErrorStorage();
}

const std::uint8_t* ArtworkLibrary::embeddedImage() {
    return tornevik_app_artwork_image;
}
std::size_t ArtworkLibrary::embeddedImageSize() {
    return tornevik_app_artwork_image_size;
}

std::shared_ptr<const ArtworkPackage> ArtworkLibrary::load(const std::uint8_t* data, std::size_t size,
                                                           ArtworkError* error) {
    // Passing `this` lets the package's names resolve against the packages already held; a refused
    // one is not appended.
    auto package = ArtworkPackage::parse(data, size, error, this);
    if (package) {
        _packages.push_back(package);
    }
    return package;
}

bool ArtworkLibrary::add(std::shared_ptr<const ArtworkPackage> package, ArtworkError* error) {
    if (!package) {
        if (error != nullptr) {
            *error = {"", "", "no package"};
        }
        return false;
    }
    // Symbols and fonts are all checked before the list is touched, so a refusal leaves the
    // library unchanged.
    for (const auto& name : package->symbolNames()) {
        if (has(name)) {
            if (error != nullptr) {
                *error = {name, "/symbols/" + name,
                          "duplicate symbol \"" + name + "\": an earlier package defines it"};
            }
            return false;
        }
    }
    for (const auto& [font, family] : package->fonts()) {
        if (!fontFamily(font).empty()) {
            if (error != nullptr) {
                *error = {"", "/fonts/" + font,
                          "duplicate font \"" + font + "\": an earlier package defines it"};
            }
            return false;
        }
    }
    _packages.push_back(std::move(package));
    return true;
}

bool ArtworkLibrary::remove(const ArtworkPackage* package) {
    for (auto it = _packages.begin(); it != _packages.end(); ++it) {
        if (it->get() == package) {
            _packages.erase(it);
            // Returns at once because erase has made the iterator invalid.
            return true;
        }
    }
    return false;
}

bool ArtworkLibrary::has(const std::string& name) const {
    return packageOf(name) != nullptr;
}

std::shared_ptr<const ArtworkPackage> ArtworkLibrary::packageOf(const std::string& name) const {
    for (const auto& package : _packages) {
        if (package->has(name)) {
            return package;
        }
    }
    return nullptr;
}

std::shared_ptr<DisplayObject> ArtworkLibrary::instantiate(const std::string& name) const {
    // This shared pointer keeps the package alive until the instance is built.
    auto package = packageOf(name);
    return package ? package->instantiate(name) : nullptr;
}

std::string ArtworkLibrary::fontFamily(const std::string& name) const {
    for (const auto& package : _packages) {
        auto it = package->fonts().find(name);
        if (it != package->fonts().end()) {
            return it->second;
        }
    }
    return "";
}

}  // namespace platform
