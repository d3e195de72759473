#pragma once

#include <memory>

#include "platform/display/DisplayContainer.h"
#include "platform/display/DisplayObject.h"

namespace platform::test {

// A plain drawing of a fixed rectangle (like a shape): not a pointer target of its own.
class TestBox : public DisplayObject {
public:
    explicit TestBox(Rect area = {0, 0, 10, 10}) : _area(area) {}
    Rect contentBounds() const override { return _area; }
    void setArea(Rect area) {
        _area = area;
        invalidate();
    }

private:
    Rect _area;
};

// A disc of radius r around the origin, for shape-accurate hit tests.
class TestDisc : public DisplayObject {
public:
    explicit TestDisc(double radius) : _radius(radius) {}
    Rect contentBounds() const override { return {-_radius, -_radius, 2 * _radius, 2 * _radius}; }
    bool hitContent(Point p, bool shapeFlag) const override {
        if (!shapeFlag)
            return contentBounds().contains(p);
        return p.x * p.x + p.y * p.y <= _radius * _radius;
    }

private:
    double _radius;
};

// A container with a filled rectangle of its own, standing in for a clip with artwork.
class TestPanel : public DisplayContainer {
public:
    explicit TestPanel(Rect area = {0, 0, 10, 10}) : _area(area) {}
    Rect contentBounds() const override { return _area; }
    bool hitContent(Point p, bool) const override { return _area.contains(p); }

private:
    Rect _area;
};

inline std::shared_ptr<TestBox> box(double x, double y, double w = 10, double h = 10) {
    return std::make_shared<TestBox>(Rect{x, y, w, h});
}

}  // namespace platform::test
