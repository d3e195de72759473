/*
 * Feeds rectangles to a damage region and checks how it condenses them: touching or nearly
 * touching ones merge, distant ones stay apart, and their number is capped. The table test adds
 * each list to a fresh region and holds it to the same rules: no usable input is lost, the bounds
 * are the union of the inputs, and no two areas overlap. The second test compares summed areas
 * through `totalArea`.
 */
#include "platform/display/DamageRegion.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace platform {
namespace {

double totalArea(const DamageRegion& region) {
    double sum = 0;
    for (const Rect& r : region.areas())
        sum += r.width * r.height;
    return sum;
}

// Whether `area` lies within one of the region's rectangles (each is a union of added ones).
bool covers(const DamageRegion& region, const Rect& area) {
    for (const Rect& r : region.areas())
        if (area.x >= r.x && area.y >= r.y && area.right() <= r.right() && area.bottom() <= r.bottom())
            return true;
    return false;
}

struct Case {
    const char* name;
    std::vector<Rect> added;
    std::size_t areas;
};

TEST(DamageRegionTest, KeepsDistantAreasApartAndMergesTouchingOnes) {
    const double inf = std::numeric_limits<double>::infinity();
    // In the chained row the third rectangle spans x 5 to 205, so it meets both 0..10 and
    // 200..210. The merged result has to be compared with the remaining areas again to end as one.
    const Case cases[] = {
        {"two far corners stay two", {{0, 0, 100, 50}, {500, 1000, 100, 50}}, 2},
        {"overlapping areas become one", {{0, 0, 100, 100}, {50, 50, 100, 100}}, 1},
        {"a small gap is not worth a second pass", {{0, 0, 100, 100}, {102, 0, 100, 100}}, 1},
        {"a merge that meets a third merges again", {{0, 0, 10, 10}, {200, 0, 10, 10}, {5, 0, 200, 10}}, 1},
        {"empty and non-finite areas are ignored", {{0, 0, 0, 10}, {0, 0, inf, 10}}, 0},
        {"many far areas are capped",
         {{0, 0, 10, 10},
          {100, 100, 10, 10},
          {200, 200, 10, 10},
          {300, 300, 10, 10},
          {400, 400, 10, 10},
          {500, 500, 10, 10},
          {600, 600, 10, 10}},
         DamageRegion::MAX_AREAS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageRegion region;
        // Expected bounds, built from the usable inputs only, because the region must skip empty
        // and non-finite ones.
        Rect bounds;
        for (const Rect& r : c.added) {
            region.add(r);
            if (!r.isEmpty() && r.isFinite())
                bounds = bounds.united(r);
        }
        EXPECT_EQ(region.areas().size(), c.areas);
        for (const Rect& r : c.added)
            if (!r.isEmpty() && r.isFinite())
                EXPECT_TRUE(covers(region, r));
        EXPECT_EQ(region.bounds(), bounds);
        const auto& areas = region.areas();
        for (std::size_t a = 0; a < areas.size(); ++a)
            for (std::size_t b = a + 1; b < areas.size(); ++b)
                EXPECT_FALSE(areas[a].intersects(areas[b]));
    }
}

TEST(DamageRegionTest, TwoSmallAreasCostFarLessThanTheirBounds) {
    DamageRegion region;
    region.add({0, 0, 40, 20});
    region.add({600, 1100, 40, 20});
    // Each box is 40 * 20 = 800, so the sum is 1600, while their common bounds would be 640 * 1120
    // = 716800.
    EXPECT_EQ(totalArea(region), 2 * 40 * 20);
    region.clear();
    EXPECT_TRUE(region.isEmpty());
}

}  // namespace
}  // namespace platform
