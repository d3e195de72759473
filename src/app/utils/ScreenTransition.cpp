/*
 * Copies the display into bitmap slices, holds them in one stage container and tweens them apart.
 * _slices and the container's children are filled and emptied together, so an index in _slices
 * names a slice on show. Normally the end of the right slice's tween calls hide(), which frees the
 * pictures; a new takeScreenShot() can cut in before that and start over.
 */
#include "app/utils/ScreenTransition.h"

#include "framework/stage/Q3VX_Stage.h"
#include "framework/stage/Q3VX_StageLayerTypes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/tween/TweenEngine.h"

namespace {
constexpr std::uint32_t OPAQUE_WHITE = 0xFFFFFFFF;
}

ScreenTransition& ScreenTransition::getInstance() {
    static ScreenTransition instance;
    return instance;
}

ScreenTransition::ScreenTransition() : _container(std::make_shared<platform::DisplayContainer>()) {
    _container->setName("ScreenTransition");
    Q3VX_Stage::getInstance().addElement(_container, Q3VX_StageLayerTypes::MIDDLE, false);
    hide();
}

// Must run while _slices still holds the old slices, as the tweens are found by their target.
void ScreenTransition::stopSlices() {
    platform::TweenEngine& tweens = platform::TweenEngine::instance();
    for (const auto& slice : _slices)
        tweens.killTweensOf(slice.get());
}

void ScreenTransition::takeScreenShot() {
    // Killing the tweens also drops the completion that would hide the container.
    stopSlices();
    _container->removeChildren();
    _slices.clear();

    Q3VX_Stage& stage = Q3VX_Stage::getInstance();
    // A stage that has no size yet counts as 640 by 1136, so the slices never come out empty for
    // that reason.
    std::int32_t width = stage.stageWidth() > 0 ? stage.stageWidth() : 640;
    std::int32_t height = stage.stageHeight() > 0 ? stage.stageHeight() : 1136;
    platform::DisplayRoot* root = stage.realStage();
    std::vector<std::shared_ptr<platform::DisplayObject>> hidden;
    // Only objects visible now are noted, so one that was already hidden is not shown by the
    // restoring loop below. Objects that no longer exist are passed over.
    for (const auto& weak : _leftOut)
        if (auto object = weak.lock(); object && object->visible()) {
            object->setVisible(false);
            hidden.push_back(object);
        }
    // Each slice is drawn straight from the display: a picture of the whole screen beside its
    // slices would hold the screen's pixels twice while the slide runs.
    const int sliceWidth = width / SLICE_W;
    const int sliceHeight = height / SLICE_H;
    for (int row = 0; row < SLICE_H; ++row) {
        for (int column = 0; column < SLICE_W; ++column) {
            auto image = platform::BitmapData::create(sliceWidth, sliceHeight, false, OPAQUE_WHITE);
            // A slice without a picture is left out, so _slices can be shorter than the grid;
            // animateScreen() checks its size.
            if (!image)
                continue;
            platform::Rect area{double(column * sliceWidth), double(row * sliceHeight), double(sliceWidth),
                                double(sliceHeight)};
            if (root) {
                platform::Rect inside = image->rect();
                // The shift brings the slice's own area to the picture's origin: for the right
                // half, display x 320 lands on 0.
                image->draw(*root, platform::Matrix::translation(-area.x, -area.y), true, &inside);
            }
            auto slice = std::make_shared<platform::DisplayContainer>();
            slice->addChild(std::make_shared<platform::Bitmap>(image));
            slice->setPosition(area.x, area.y);
            _container->addChild(slice);
            // Columns run from left to right, and animateScreen() relies on it: index 0 is the
            // left half, 1 the right.
            _slices.push_back(slice);
        }
    }
    for (const auto& object : hidden)
        object->setVisible(true);
}

void ScreenTransition::leaveOutOfPicture(const std::shared_ptr<platform::DisplayObject>& object) {
    // Held weakly, so being listed here does not keep the object alive.
    _leftOut.push_back(object);
}

void ScreenTransition::show() {
    _container->setVisible(true);
    _guard.raise(SETTLE_MS);
}

void ScreenTransition::hide() {
    _container->setVisible(false);
    _container->removeChildren();
    // The pictures are let go once the slide is over.
    _slices.clear();
}

void ScreenTransition::animateScreen() {
    if (_slices.size() < 2)
        return;
    platform::TweenEngine& tweens = platform::TweenEngine::instance();
    // The callbacks hold weak pointers, so they do not keep a slice and its picture in memory by
    // themselves.
    std::weak_ptr<platform::DisplayContainer> left = _slices[0];
    std::weak_ptr<platform::DisplayContainer> right = _slices[1];

    platform::TweenOptions leftOptions;
    leftOptions.ease = platform::Ease::EXPO_OUT;
    leftOptions.onComplete = [left] {
        if (auto slice = left.lock())
            platform::TweenEngine::instance().killTweensOf(slice.get());
    };
    // The left slice goes from x 0 to -320 on a 640 wide stage, just past the edge.
    tweens.to(_slices[0], BASE_T, {{"x", _slices[0]->x() - _slices[0]->width()}}, leftOptions);

    platform::TweenOptions rightOptions;
    rightOptions.ease = platform::Ease::EXPO_OUT;
    rightOptions.onComplete = [this, right] {
        // This drops the slices first, so the lock below succeeds only while something else still
        // holds the slice.
        hide();
        if (auto slice = right.lock())
            platform::TweenEngine::instance().killTweensOf(slice.get());
    };
    tweens.to(_slices[1], BASE_T, {{"x", _slices[1]->x() + _slices[1]->width()}}, rightOptions);
}
