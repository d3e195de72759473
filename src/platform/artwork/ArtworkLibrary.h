#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/artwork/ArtworkError.h"
#include "platform/artwork/ArtworkPackage.h"

namespace platform {

class DisplayObject;

// The packages a program can instantiate symbols from, searched in the order they were added.
// A package added later may use the symbols and fonts of the packages added before it, but may
// not define a name they already define.
//
// app() is the library of the program's own artwork: the package built from assets/ and embedded
// in the binary as a checked binary image (ArtworkImageReader), read on the first call, so it is
// ready before anything else runs, parses no text and does not depend on the working folder. It is
// checked whole there, and each symbol is decoded from the image when first instantiated.
// Packages loaded later (downloads) are added to it.
class ArtworkLibrary {
public:
    ArtworkLibrary() = default;

    static ArtworkLibrary& app();
    // Why the embedded package was refused (not set when it loaded); a test guards against it.
    static const ArtworkError& appError();
    // The embedded package as built from assets/ (the binary image of ArtworkImageWriter).
    static const std::uint8_t* embeddedImage();
    static std::size_t embeddedImageSize();

    // Parses a package against this library and adds it; nullptr (and `error`) when refused, in
    // which case the library is unchanged. Scrambled bytes must be descrambled first
    // (PackageScrambler::unpack).
    std::shared_ptr<const ArtworkPackage> load(const std::uint8_t* data, std::size_t size,
                                               ArtworkError* error = nullptr);
    // Adds a package parsed elsewhere; false when it defines a name the library already has.
    bool add(std::shared_ptr<const ArtworkPackage> package, ArtworkError* error = nullptr);
    // Takes a package out again (instances already made are not affected).
    bool remove(const ArtworkPackage* package);

    bool has(const std::string& name) const;
    // A new instance of the named symbol from the package that defines it, or nullptr.
    std::shared_ptr<DisplayObject> instantiate(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> instantiateAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(instantiate(name));
    }
    // The package that defines a name, or nullptr.
    std::shared_ptr<const ArtworkPackage> packageOf(const std::string& name) const;
    // The installed family of a package font name, "" when no package maps it.
    std::string fontFamily(const std::string& name) const;
    const std::vector<std::shared_ptr<const ArtworkPackage>>& packages() const { return _packages; }

private:
    std::vector<std::shared_ptr<const ArtworkPackage>> _packages;
};

}  // namespace platform
