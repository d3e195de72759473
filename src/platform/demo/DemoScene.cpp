/*
 * Builds a fixed display tree from small helpers that return detached shapes, labels and
 * containers and share no state. The build step stacks a stage-sized background, the header, the
 * chart, the info panel and two buttons, then attaches the finished scene to the root. The header
 * and info boxes stay at the origin, so their children use scene coordinates; the chart and the
 * buttons are moved to their rectangles and lay out their children from the top-left corner.
 */
#include "platform/demo/DemoScene.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace platform {

namespace {

// Draws from the shape's own origin and then moves the shape. The corner argument gets twice the
// radius: 24 is passed as 48.
std::shared_ptr<Shape> roundPanel(const Rect& area, std::uint32_t color, double radius) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color);
    shape->graphics().drawRoundRect(0, 0, area.width, area.height, 2 * radius);
    shape->graphics().endFill();
    shape->setPosition(area.x, area.y);
    return shape;
}

// A one-line label; with a width the text is centred in it, without one the box fits the text.
std::shared_ptr<TextField> label(const std::string& name, const std::string& text, double x, double y,
                                 double size, bool bold, std::uint32_t color, double width = 0) {
    auto field = std::make_shared<TextField>();
    field->setName(name);
    TextFormat format;
    format.font = "DejaVu Sans";
    format.size = size;
    format.bold = bold;
    format.color = color;
    format.align = width > 0 ? TextAlign::CENTER : TextAlign::LEFT;
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    if (width > 0) {
        field->setWidth(width);
        // One and a half times the font size: a 28-unit caption gets a box 42 high, and button()
        // relies on that to centre it.
        field->setHeight(size * 1.5);
    } else {
        field->setAutoSize(TextAutoSize::LEFT);
    }
    field->setText(text);
    field->setPosition(x, y);
    return field;
}

// Centred on the shape's origin, so callers position a disc by its centre.
std::shared_ptr<Shape> disc(double radius, std::uint32_t color) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color);
    shape->graphics().drawCircle(0, 0, radius);
    shape->graphics().endFill();
    return shape;
}

// 64 × 64: a checker of 16-pixel cells, lime and panel grey.
std::shared_ptr<BitmapData> checkerImage() {
    auto image = BitmapData::create(64, 64, false, 0xFF000000 | DemoScene::PANEL);
    // Row parity shifts the first column: row 0 fills columns 0 and 2, row 1 fills 1 and 3, so 8
    // of the 16 cells turn lime.
    for (int row = 0; row < 4; ++row)
        for (int col = (row % 2); col < 4; col += 2)
            image->fillRect({col * 16.0, row * 16.0, 16, 16}, 0xFF000000 | DemoScene::ACCENT);
    return image;
}

std::shared_ptr<DisplayContainer> header() {
    const Rect& h = DemoScene::HEADER;
    auto box = std::make_shared<DisplayContainer>();
    box->setName("header");
    box->addChild(roundPanel(h, DemoScene::PANEL, DemoScene::BUTTON_RADIUS));
    auto accent = std::make_shared<Shape>();
    accent->graphics().beginFill(DemoScene::ACCENT);
    accent->graphics().drawRect(h.x + 24, h.y + 40, 8, 70);
    box->addChild(accent);
    box->addChild(label("tfTitulo", "TORNEVIK", h.x + 48, h.y + 34, 40, true, DemoScene::TEXT));
    box->addChild(
        label("tfSubtitulo", "Entrenamiento de hoy", h.x + 50, h.y + 88, 22, false, DemoScene::SECONDARY));

    // The avatar: the image stretched to a square and seen through a round mask beside it.
    auto avatar = std::make_shared<Bitmap>(checkerImage(), true);
    avatar->setName("avatar");
    // The side is 100, so the 64-pixel image is scaled by 1.5625. The bitmap is placed by its
    // corner, at 510, 45, and the mask disc by its centre, at 560, 95, so both cover the same
    // square.
    double side = 2 * DemoScene::AVATAR_RADIUS;
    avatar->setPosition(DemoScene::AVATAR_X - DemoScene::AVATAR_RADIUS,
                        DemoScene::AVATAR_Y - DemoScene::AVATAR_RADIUS);
    avatar->setScaleX(side / 64);
    avatar->setScaleY(side / 64);
    auto round = disc(DemoScene::AVATAR_RADIUS, 0xFFFFFF);
    round->setName("avatarMask");
    round->setPosition(DemoScene::AVATAR_X, DemoScene::AVATAR_Y);
    box->addChild(avatar);
    box->addChild(round);
    avatar->setMask(round);
    return box;
}

std::shared_ptr<DisplayContainer> chart() {
    const Rect& c = DemoScene::CHART;
    auto box = std::make_shared<DisplayContainer>();
    box->setName("chart");
    box->setPosition(c.x, c.y);
    box->addChild(roundPanel({0, 0, c.width, c.height}, DemoScene::PANEL, DemoScene::BUTTON_RADIUS));
    box->addChild(label("tfType", "REPETICIONES", 30, 20, 24, true, DemoScene::TEXT));
    const char* days[] = {"D", "L", "M", "M", "J", "V", "S"};
    // Each label is 40 wide and starts 20 left of its point, so its centred text sits under the
    // point: for i = 2 the box runs from 200 to 240 and the point is at 220.
    for (int i = 0; i < 7; ++i)
        box->addChild(label("tfFecha" + std::to_string(i + 1), days[i], 60 + i * 80 - 20, c.height - 50, 18,
                            false, DemoScene::SECONDARY, 40));

    // The plot's origin is its bottom-left corner; values go up.
    auto plot = std::make_shared<DisplayContainer>();
    plot->setName("plot");
    plot->setPosition(60, c.height - 60);
    box->addChild(plot);
    // Fractions of the plot's height. Since y grows downwards, a value is negated when drawn: 0.8
    // becomes -208.
    const double values[7] = {0.2, 0.45, 0.3, 0.8, 0.55, 1.0, 0.7};
    const double step = 80, height = 260;
    Graphics& g = plot->graphics();
    g.lineStyle(0, DemoScene::SECONDARY);
    g.moveTo(0, 0);
    g.lineTo(6 * step, 0);
    g.moveTo(0, 0);
    g.lineTo(0, -height);
    // Ends the axis line style so that the filled area gets no outline; the curve is stroked on
    // its own below.
    g.lineStyle();
    g.beginGradientFill(DemoScene::ACCENT, 0.35, DemoScene::ACCENT, 0.0, 90);
    // The area's path climbs from the origin to the first value, follows the seven points, drops
    // to 480 on the axis and is closed along it.
    g.moveTo(0, 0);
    for (int i = 0; i < 7; ++i)
        g.lineTo(i * step, -values[i] * height);
    g.lineTo(6 * step, 0);
    g.endFill();
    g.lineStyle(3, DemoScene::ACCENT);
    // The same points again, but starting with a move to the first value, so no stroke is drawn up
    // from the axis.
    for (int i = 0; i < 7; ++i) {
        if (i == 0)
            g.moveTo(0, -values[0] * height);
        else
            g.lineTo(i * step, -values[i] * height);
    }
    for (int i = 0; i < 7; ++i) {
        auto point = disc(8, DemoScene::ACCENT);
        point->setName("point" + std::to_string(i + 1));
        point->setPosition(i * step, -values[i] * height);
        plot->addChild(point);
    }
    return box;
}

// Two frames, each with the ring and one disc. The ring keeps one key in both, while the discs
// have separate keys and share the name "light", so the light goes by one name on either frame.
std::shared_ptr<Clip> statusLight() {
    auto timeline = std::make_shared<Timeline>();
    Timeline::Frame off, on;
    off.labels = {"apagado"};
    on.labels = {"encendido"};
    Timeline::Placement ring;
    ring.key = "ring";
    ring.name = "ring";
    ring.create = [] {
        auto shape = std::make_shared<Shape>();
        shape->graphics().lineStyle(2, DemoScene::SECONDARY);
        shape->graphics().drawCircle(0, 0, DemoScene::LIGHT_RADIUS + 8);
        return std::static_pointer_cast<DisplayObject>(shape);
    };
    Timeline::Placement dark;
    dark.key = "off";
    dark.name = "light";
    dark.create = [] {
        return std::static_pointer_cast<DisplayObject>(disc(DemoScene::LIGHT_RADIUS, 0x666666));
    };
    Timeline::Placement lit = dark;
    lit.key = "on";
    lit.create = [] {
        return std::static_pointer_cast<DisplayObject>(disc(DemoScene::LIGHT_RADIUS, DemoScene::ACCENT));
    };
    off.placements = {ring, dark};
    on.placements = {ring, lit};
    timeline->frames = {off, on};
    auto clip = std::make_shared<Clip>(timeline);
    clip->setName("mcEstado");
    clip->setPosition(DemoScene::LIGHT_X, DemoScene::LIGHT_Y);
    clip->gotoAndStop("encendido");
    return clip;
}

std::shared_ptr<DisplayContainer> info() {
    const Rect& i = DemoScene::INFO;
    auto box = std::make_shared<DisplayContainer>();
    box->setName("info");
    box->addChild(roundPanel(i, DemoScene::PANEL, DemoScene::BUTTON_RADIUS));
    box->addChild(statusLight());

    // One image serves both bitmaps, so they differ only in smoothing; scaled by 2, its 64 pixels
    // fill the 128-unit rectangles of the constants.
    auto image = checkerImage();
    auto blocky = std::make_shared<Bitmap>(image, false);
    blocky->setName("blocky");
    blocky->setPosition(DemoScene::BLOCKY_IMAGE.x, DemoScene::BLOCKY_IMAGE.y);
    blocky->setScaleX(2);
    blocky->setScaleY(2);
    auto smooth = std::make_shared<Bitmap>(image, true);
    smooth->setName("smooth");
    smooth->setPosition(DemoScene::SMOOTH_IMAGE.x, DemoScene::SMOOTH_IMAGE.y);
    smooth->setScaleX(2);
    smooth->setScaleY(2);
    box->addChild(blocky);
    box->addChild(smooth);

    // Two overlapping shapes at half opacity: drawn as one layer, so the overlap is not darker.
    auto badge = std::make_shared<DisplayContainer>();
    badge->setName("badge");
    badge->setPosition(i.x + 120, i.y + 40);
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(DemoScene::ACCENT);
    bar->graphics().drawRoundRect(0, 0, 120, 40, 40);
    auto dot = disc(30, DemoScene::ACCENT);
    // The dot covers x from 90 to 150, so it overlaps the last 30 units of the bar; the opacity is
    // set on their container and not on each shape.
    dot->setPosition(120, 20);
    badge->addChild(bar);
    badge->addChild(dot);
    badge->setAlpha(0.5);
    box->addChild(badge);
    box->addChild(label("tfAlpha", "50 %", i.x + 150, i.y + 130, 20, false, DemoScene::SECONDARY));
    box->addChild(label("tfTexto", DemoScene::SPANISH_TEXT, DemoScene::TEXT_X, DemoScene::TEXT_Y,
                        DemoScene::TEXT_SIZE, false, DemoScene::TEXT));
    return box;
}

std::shared_ptr<DisplayContainer> button(const std::string& name, const Rect& area, std::uint32_t fill,
                                         const std::string& caption, std::uint32_t captionColor,
                                         bool outlined) {
    auto box = std::make_shared<DisplayContainer>();
    box->setName(name);
    box->setPosition(area.x, area.y);
    // The background is drawn on the box itself, with the line style set before the path it
    // outlines.
    Graphics& g = box->graphics();
    if (outlined)
        g.lineStyle(2, DemoScene::SECONDARY);
    g.beginFill(fill);
    g.drawRoundRect(0, 0, area.width, area.height, 2 * DemoScene::BUTTON_RADIUS);
    g.endFill();
    // Half of the caption's 42-unit box is 21, so the box is centred: in a button 96 high it runs
    // from 27 to 69.
    box->addChild(label("tfCaption", caption, 0, area.height / 2 - 21, 28, true, captionColor, area.width));
    return box;
}

}  // namespace

// Each call makes and adds a new scene. The background takes the stage size at the time of the
// call.
std::shared_ptr<DisplayContainer> DemoScene::build(DisplayRoot& root) {
    auto scene = std::make_shared<DisplayContainer>();
    scene->setName("demo");
    auto background = std::make_shared<Shape>();
    background->graphics().beginFill(BACKGROUND);
    background->graphics().drawRect(0, 0, root.stageWidth(), root.stageHeight());
    scene->addChild(background);
    scene->addChild(header());
    scene->addChild(chart());
    scene->addChild(info());
    scene->addChild(button("btnEmpezar", PRIMARY_BUTTON, ACCENT, "EMPEZAR", BACKGROUND, false));
    scene->addChild(button("btnVolver", SECONDARY_BUTTON, PANEL, "VOLVER", TEXT, true));
    root.addChild(scene);
    return scene;
}

}  // namespace platform
