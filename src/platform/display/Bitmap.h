#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// A leaf that shows a BitmapData (shared, not copied) at its natural size. It redraws when the
// image's pixels change. Without smoothing a scaled image shows its pixels as blocks; with it, they
// are interpolated.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool value);

    Rect contentBounds() const override;
    void drawContent(RenderContext& context) const override;
    bool hitContent(Point local, bool shapeFlag) const override;

private:
    std::shared_ptr<BitmapData> _data;
    bool _smoothing;
};

}  // namespace platform
