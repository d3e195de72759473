#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/display/sprite/bitmapRender/Q3VX_FrameBitmapData.h"
#include "framework/display/sprite/bitmapRender/Q3VX_StructSecuence.h"
#include "framework/utils/Q3VX_SmartLabelStruct.h"
#include "framework/utils/Q3VX_SpriteChildrenUpdateStruct.h"
#include "platform/display/Point.h"

namespace platform {
class Clip;
class DisplayContainer;
class DisplayObject;
}  // namespace platform

// Class-level chores on display objects: snapshots of an object into a bitmap, the rendering of a
// clip's whole timeline into a sequence of frame bitmaps, ordering children by height and emptying
// a container.
//
// createSecuence renders every distinct frame once. Smart labels on the timeline (Q3VX_SmartLabels)
// mark frames whose bitmaps are reused instead: the drawn repetitions of a loop section
// ("loopIn_name:n" ... "loopOut_name"), held frames ("skipIn_name" ... "skipOut_name"), duplicates
// ("idem_name:n") and replays of an earlier loop ("reuseLoop_name:n"). Nested clips are kept in step
// while it renders, each playing one frame per top frame from where it was first met. It leaves the
// clip stopped on its last visited frame and the nested clips on their first frames.
class Q3VX_SpriteTools {
public:
    static constexpr std::uint32_t DEPTH_SEARCH = 3;

    // A snapshot with `margin` (3, 3 when none) on every side: transparent pixels filled with
    // `fillColor` as 0xAARRGGBB (0xFFFFFF is fully transparent), or an opaque image of that colour.
    static std::shared_ptr<Q3VX_FrameBitmapData> getBitmapFromSource(
        const platform::DisplayObject& source, std::optional<platform::Point> margin = std::nullopt,
        bool transparent = true, std::uint32_t fillColor = 0xFFFFFF);
    static std::shared_ptr<Q3VX_StructSecuence> createSecuence(const std::shared_ptr<platform::Clip>& clip,
                                                               std::uint32_t depth = DEPTH_SEARCH,
                                                               bool smartLabels = true);
    // Children with a smaller y are drawn behind those with a larger y; equal ones keep their order.
    static void deepSort(const std::shared_ptr<platform::DisplayContainer>& container);
    // Removes every child (not destroyed). Does nothing without a container.
    static void cleanChildsClip(const std::shared_ptr<platform::DisplayContainer>& container);

    static Q3VX_SmartLabelStruct processLabel(const std::optional<std::string>& label);

private:
    static std::shared_ptr<Q3VX_FrameBitmapData> processBitmap(const platform::DisplayObject& source,
                                                               std::optional<platform::Point> margin,
                                                               bool transparent, std::uint32_t fillColor);
    static void updateChildrensFrame(const platform::DisplayContainer& container, std::int32_t topFrame,
                                     std::uint32_t depth);
    static void clearChildren();

    // The nested clips met by the running createSecuence.
    static std::vector<std::shared_ptr<Q3VX_SpriteChildrenUpdateStruct>> _childrenUpdate;
};
