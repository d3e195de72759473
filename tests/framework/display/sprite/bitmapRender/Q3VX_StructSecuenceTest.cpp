/*
 * Adds one shared frame twice and then a null one to a sequence, and destroys it, to check that
 * duplicates are kept, null is refused and the bitmap is released.
 */
#include "framework/display/sprite/bitmapRender/Q3VX_StructSecuence.h"

#include "framework/FrameworkTestSupport.h"
#include "platform/display/BitmapData.h"

namespace {

TEST(StructSecuenceTest, SharedFramesAreFreedOnceAndMissingOnesRefused) {
    auto frame =
        std::make_shared<Q3VX_FrameBitmapData>(platform::BitmapData::create(2, 2), platform::Point{1, 1});
    Q3VX_StructSecuence secuence;
    secuence.addFrame(frame);
    secuence.addFrame(frame);
    secuence.addFrame(nullptr);
    EXPECT_TRUE(frameworktest::logged("Q3VX_StructSecuence::addFrame", "NULL parameter!."));
    ASSERT_EQ(secuence.frameSecuence().size(), 2u);
    EXPECT_EQ(secuence.getFrame(2), frame);
    secuence.destroy();
    EXPECT_TRUE(secuence.frameSecuence().empty());
    // The test still holds the frame itself, so its cleared bitmap can be read here.
    EXPECT_EQ(frame->bData, nullptr);
}

}  // namespace
