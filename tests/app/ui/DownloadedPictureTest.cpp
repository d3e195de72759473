/*
 * Checks the two limits on decoded pictures, the longest side of one and the total bytes of those
 * alive, which a shared budget counts. The budget must be empty at the start, because each later
 * step compares it with the pictures the test still holds.
 */
#include "app/ui/DownloadedPicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

platform::HttpResult answer(int width, int height) {
    platform::HttpResult result;
    result.body = platform::BitmapData::create(width, height, false, 0xFF336699)->encodePng();
    return result;
}

TEST(DownloadedPictureTest, PicturesPastTheSideOrTheTotalAreRefusedAndGiveTheirMemoryBack) {
    const auto& budget = DownloadedPicture::budget();
    ASSERT_EQ(budget->used(), 0u);
    auto edge = DownloadedPicture::decode(answer(DownloadedPicture::MAX_SIDE, 1));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(DownloadedPicture::decode(answer(DownloadedPicture::MAX_SIDE + 1, 1)), nullptr);
    EXPECT_EQ(DownloadedPicture::decode(answer(1, DownloadedPicture::MAX_SIDE + 1)), nullptr);
    // Only edge is still counted, MAX_SIDE by 1 pixels at 4 bytes each; the two refused pictures
    // left nothing behind.
    EXPECT_EQ(budget->used(), std::size_t(DownloadedPicture::MAX_SIDE) * 4);

    platform::HttpResult failed = answer(4, 4);
    failed.kind = platform::HttpErrorKind::IO;
    EXPECT_EQ(DownloadedPicture::decode(failed), nullptr);

    // Full-size pictures until the total is reached: the next one is refused, and one given back
    // makes room again.
    const platform::HttpResult full = answer(DownloadedPicture::MAX_SIDE, DownloadedPicture::MAX_SIDE);
    const std::size_t fullBytes = std::size_t(DownloadedPicture::MAX_SIDE) * DownloadedPicture::MAX_SIDE * 4;
    std::vector<std::shared_ptr<platform::BitmapData>> alive;
    // The bytes of edge count here too, so the loop stops as soon as one more full picture would
    // pass the total.
    while (budget->used() + fullBytes <= DownloadedPicture::MAX_TOTAL_BYTES) {
        alive.push_back(DownloadedPicture::decode(full));
        ASSERT_NE(alive.back(), nullptr);
    }
    EXPECT_EQ(DownloadedPicture::decode(full), nullptr);
    alive.pop_back();
    EXPECT_NE(DownloadedPicture::decode(full), nullptr);

    alive.clear();
    edge.reset();
    EXPECT_EQ(budget->used(), 0u);
}

}  // namespace
