#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/PointerGuard.h"
#include "platform/display/DisplayRoot.h"

namespace platform {
class BitmapData;
class DisplayContainer;
class DisplayObject;
}  // namespace platform

// Shows every change of screen the same way: a picture of the old screen covers the new one, cut
// into a left and a right half that slide out sideways over two seconds.
//
// The protocol of the screens: the old screen's destroy() calls takeScreenShot() and then show()
// before it removes its artwork; the new screen calls animateScreen() as the last step of its
// create(). Both run in the same tick, so the picture covers the new screen from its first frame.
//
// The container sits on the stage's MIDDLE layer (above the screens, below the side menu, dialogs
// and alerts) and never takes pointer input, so the new screen's controls work during the slide,
// after its first SETTLE_MS: until then a pointer guard takes every click, so that neither the
// second click of a double click nor a press held across the change acts on a screen the user
// has not seen yet (most of the slide's movement is over by then).
class ScreenTransition {
public:
    static constexpr std::int32_t SLICE_W = 2;
    static constexpr std::int32_t SLICE_H = 1;
    static constexpr double BASE_T = 2;
    static constexpr std::int64_t SETTLE_MS = platform::DisplayRoot::DOUBLE_CLICK_MS;

    static ScreenTransition& getInstance();

    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    // Stops a running slide, empties the container and renders the whole display into slices
    // placed in the (still invisible) container.
    void takeScreenShot();
    // An object above the screens that stays up through the change (a toast): the picture of the
    // old screen is taken without it, so that no copy of it slides away beneath the real one.
    void leaveOutOfPicture(const std::shared_ptr<platform::DisplayObject>& object);
    // Makes the container visible and raises the pointer guard for SETTLE_MS.
    void show();
    // Makes the container invisible and removes (and lets go of) all its slices.
    void hide();
    // Slides the left slice out to the left and the right one to the right; hides the container
    // when the right one arrives.
    void animateScreen();

    // For tests and the scenario driver.
    const std::shared_ptr<platform::DisplayContainer>& container() const { return _container; }
    const std::vector<std::shared_ptr<platform::DisplayContainer>>& slices() const { return _slices; }
    const PointerGuard& guard() const { return _guard; }

private:
    ScreenTransition();
    void stopSlices();

    std::shared_ptr<platform::DisplayContainer> _container;
    std::vector<std::shared_ptr<platform::DisplayContainer>> _slices;
    std::vector<std::weak_ptr<platform::DisplayObject>> _leftOut;
    PointerGuard _guard{"mcSettleGuard"};
};
