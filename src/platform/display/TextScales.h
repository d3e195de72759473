#pragma once

#include <cairo.h>

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

// Keeps count of the scales text is drawn at, and lets go of the fonts cairo keeps for scales no
// longer drawn.
//
// cairo makes a font of its own for every transform a text is drawn through, with every glyph
// rasterised at that size, and keeps up to a few hundred of them after their last use. Text that
// grows or shrinks in a tween is drawn at a new scale every frame: one second of a big title
// zooming in leaves about 9 MB of glyphs that no frame draws again. cairo has no call to empty that
// cache while it is in use, but it keeps a fixed number of unused fonts and drops the oldest when
// another comes: release() passes that many empty fonts of a face without glyphs through it, which
// pushes every unused font out (the fonts a text is drawing with stay, and a font pushed out is
// made again, with the same glyphs, the next time it is drawn).
//
// Only the linear part of the transform counts (a move draws with the same font). The scales of
// the text drawn since the last release are remembered; one beyond MAX_SCALES releases the fonts
// at once, so that a long animation holds few. Not thread safe: text is drawn on the main thread.
class TextScales {
public:
    static constexpr std::size_t MAX_SCALES = 4;
    // More than the unused fonts cairo keeps (256 in cairo 1.16, and one more it holds on to).
    static constexpr int KEPT_FONTS = 288;

    // Notes the scale of the transform `cr` draws text through now.
    static void noteDrawn(cairo_t* cr);
    // Lets go of the unused fonts when text was drawn at more than one scale since the last
    // release (a screen at rest draws at one); true when it released.
    static bool releaseIfMixed();
    // Lets go of every unused font now.
    static void release();

    // The scales noted since the last release.
    static std::size_t scalesNoted();

private:
    using Scale = std::array<double, 4>;
    static std::vector<Scale>& scales();
};

}  // namespace platform
