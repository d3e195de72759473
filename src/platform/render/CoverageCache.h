#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Keeps the coverage cairo's scan converter computes for the curved solid fills of one drawing, so
// that a shape that moves by fractions of a pixel and comes back to a phase it was drawn at before
// is composited from the kept coverage instead of being scan-converted again.
//
// A solid fill with operator OVER is the composite of its colour through the coverage of its path,
// and that coverage depends only on the path's fixed-point device coordinates: the same path moved
// by whole pixels covers the same pixels, moved. An entry is therefore keyed by the path in cairo's
// own fixed-point device coordinates relative to a whole pixel, and drawn with cairo_mask at that
// pixel. The kept coverage is used only where it gives the very pixels cairo_fill would: a solid
// source, operator OVER, default antialiasing and tolerance, an ARGB32 image target without device
// offset or scale, and a clip of one whole-pixel rectangle that holds the shape with a pixel to
// spare (a clip that cuts the shape changes how cairo clips its edges). Everywhere else, and for an
// item that did not move since the last frame it was drawn in, the caller fills as usual. The target
// must have been drawn on before: cairo fills a surface it never drew on by replacing its pixels,
// which a caller cannot ask about (a renderer's frame is cleared or covered before anything else).
//
// All caches share one byte budget, spent least recently used first; an entry goes with its cache,
// which goes with its drawing. A copy keeps nothing of the original.
class CoverageCache {
public:
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t(2) << 20;
    // Masks with a longer side are not kept: a moving panel that large is cheaper to fill.
    static constexpr int MAX_SIDE = 255;

    struct Stats {
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;
        std::size_t bytes = 0;      // held now by all caches
        std::size_t peakBytes = 0;  // the most held at once since the last resetStats
    };

    CoverageCache();
    ~CoverageCache();
    CoverageCache(const CoverageCache&);
    CoverageCache& operator=(const CoverageCache&);

    // Fills the current path of `cairo` (a cairo_t*) with its source as cairo_fill would, from kept
    // coverage where that is exact and item `item` of the drawing moved since frame it was last
    // drawn in, and clears the path; false, with the context untouched, where it does not, so that
    // the caller fills. `frame` numbers the renderer's frames; 0 (not a frame) never uses the cache.
    bool fill(void* cairo, std::size_t item, std::uint64_t frame);
    // Forgets everything: the drawing's items changed.
    void clear();

    static Stats stats();
    // Sets the peak to what is held now and the counts to zero.
    static void resetStats();
    // Sets the shared budget (evicting at once down to it).
    static void setBudget(std::size_t bytes);

private:
    struct Entry;
    struct Slot;
    Slot& slot(std::size_t item);

    std::vector<std::unique_ptr<Slot>> _slots;
};

}  // namespace platform
