#include "platform/backend/ParallelFill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::ParallelFill;

namespace {

TEST(ParallelFillTest, everyRowIsFilledAndThePaddingLeftAlone) {
    struct Case {
        int width, height, padding;  // padding: bytes beyond the row's pixels
    } cases[] = {
        {3, 2, 4},        // small: on the calling thread
        {1081, 1920, 0},  // a tall window's picture: in bands on several threads
        {1000, 301, 12},  // rows that do not split evenly into the bands
        {700, 1, 0},      // one row, fewer rows than threads
    };
    constexpr std::uint32_t COLOUR = 0xFF102030u;
    constexpr unsigned char UNTOUCHED = 0xAB;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const int stride = c.width * 4 + c.padding;
        std::vector<unsigned char> pixels(std::size_t(stride) * c.height, UNTOUCHED);
        ParallelFill::fill(pixels.data(), stride, c.width, c.height, COLOUR);
        // The same in the background, waited for by the object's end.
        std::vector<unsigned char> background(pixels.size(), UNTOUCHED);
        { ParallelFill filling(background.data(), stride, c.width, c.height, COLOUR); }
        EXPECT_EQ(background, pixels);
        int wrong = 0, paddingTouched = 0;
        for (int y = 0; y < c.height; ++y) {
            const unsigned char* row = pixels.data() + std::size_t(y) * stride;
            for (int x = 0; x < c.width; ++x) {
                std::uint32_t value;
                std::memcpy(&value, row + x * 4, 4);
                wrong += value != COLOUR;
            }
            for (int b = c.width * 4; b < stride; ++b)
                paddingTouched += row[b] != UNTOUCHED;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(paddingTouched, 0);
    }
}

TEST(ParallelFillTest, onlyLargePicturesAreShared) {
    EXPECT_EQ(ParallelFill::threadsFor(ParallelFill::PARALLEL_BYTES - 1), 1);
    const int large = ParallelFill::threadsFor(std::int64_t(1081) * 4 * 1920);
    EXPECT_GE(large, 1);
    EXPECT_LE(large, ParallelFill::MAX_THREADS);
}

TEST(ParallelFillTest, nothingIsWrittenForAnEmptyPicture) {
    std::vector<unsigned char> pixels(16, 0);
    ParallelFill::fill(pixels.data(), 16, 0, 1, 0xFFFFFFFFu);
    ParallelFill::fill(nullptr, 16, 4, 1, 0xFFFFFFFFu);
    EXPECT_EQ(pixels, std::vector<unsigned char>(16, 0));
}

}  // namespace
