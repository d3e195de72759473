// Frame rendering: a typical screen (8 panels, 9 rounded buttons, 20 text fields, one image;
// about 40 objects) at 640 × 1136 drawn through the display tree, against the same picture drawn
// by direct cairo and pango calls; a frame where one text field changed; an unchanged frame; and
// the floor, one memcpy of a frame. Prints each result as a share of the 16.7 ms frame budget and
// as a ratio to its baseline measured in the same run. TORNEVIK_BENCH_SHOTS=DIR also writes the
// two pictures there.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BudgetTable.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

// Times the ways of producing one frame of a fixed mock screen. A single Screen object supplies
// the boxes, labels and image; TreeScene turns them into display objects behind a Renderer, while
// DirectScene replays them through cairo and Pango. Both paint boxes first, then the image, then
// the text, so their pictures stay comparable. Each benchmark sets up its scene or buffers before
// the timed loop, leaving only drawing or copying to be measured. The program writes the optional
// pictures first, then hands the command line to the budget table, whose rows name the benchmarks.
constexpr int W = 640, H = 1136;

// Colours are 0xRRGGBB without alpha. The radius is that of a corner, and 0 means a plain
// rectangle.
struct Box {
    double x, y, w, h, radius;
    std::uint32_t color;
};
struct Label {
    double x, y, w;
    double size;
    bool bold;
    std::uint32_t color;
    std::string text;
};

// The screen, as data shared by both ways of drawing it.
struct Screen {
    // Vector order is paint order: a later box covers an earlier one, so the full-screen
    // background must come first.
    std::vector<Box> boxes;
    std::vector<Label> labels;
    std::shared_ptr<BitmapData> image;
    double imageX = 510, imageY = 30;

    // Eight panels with a title, a detail line and a small button (the first one shows the image
    // instead), and two large captioned buttons at the bottom.
    Screen() {
        boxes.push_back({0, 0, W, H, 0, 0x1E1F24});
        const char* titles[] = {"Hoy",  "Repeticiones", "Rutinas", "Estadísticas",
                                "Peso", "Logros",       "Planes",  "¿Qué tal?"};
        for (int i = 0; i < 8; ++i) {
            // Panels are 110 high on a 125 pitch: the last one (i = 7) starts at 895 and ends at
            // 1005, clear of the large buttons at 1030.
            double y = 20 + i * 125.0;
            boxes.push_back({20, y, 600, 110, 24, 0x2A2C33});
            if (i > 0)
                boxes.push_back({440, y + 25, 160, 60, 24, i % 2 ? 0xCEDE00u : 0x3A3D46u});
            labels.push_back({40, y + 14, 380, 26, true, 0xFFFFFF, titles[i]});
            labels.push_back({40, y + 62, 380, 20, false, 0x8A8D96,
                              "Añade " + std::to_string(10 * i + 5) + " series, ñ á é í ó ú ü"});
        }
        boxes.push_back({40, 1030, 270, 80, 24, 0xCEDE00});
        boxes.push_back({330, 1030, 270, 80, 24, 0x2A2C33});
        labels.push_back({90, 1050, 220, 28, true, 0x1E1F24, "EMPEZAR"});
        labels.push_back({395, 1050, 200, 28, true, 0xFFFFFF, "VOLVER"});
        // These two captions sit on the small buttons of panels 1 and 3: panel 1 starts at y =
        // 145, so its button spans 170 to 230 and the caption starts at 186.
        labels.push_back({480, 186, 120, 20, false, 0x1E1F24, "Ver"});
        labels.push_back({480, 436, 120, 20, false, 0x1E1F24, "Abrir"});
        image = BitmapData::create(90, 90, false, 0xFF3050A0);
        // Leaves five bars, at y = 0, 18, 36, 54 and 72, each followed by 9 rows of the background
        // colour. Unlike the box colours, these values carry an alpha byte.
        for (int y = 0; y < 90; y += 18)
            image->fillRect({0, double(y), 90, 9}, 0xFFCEDE00);
    }
};

// Built on first use and then shared, image included, so every scene draws the same data.
const Screen& screen() {
    static Screen s;
    return s;
}

std::shared_ptr<TextField> makeField(const Label& l) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.font = "DejaVu Sans";
    format.size = l.size;
    format.bold = l.bold;
    format.color = l.color;
    field->setDefaultTextFormat(format);
    field->setWidth(l.w);
    // The height follows the font size: a 26 unit title gets 41.6, so it ends 55.6 below the
    // panel's top, before the detail line at 62.
    field->setHeight(l.size * 1.6);
    field->setText(l.text);
    field->setPosition(l.x, l.y);
    return field;
}

struct TreeScene {
    std::shared_ptr<DisplayRoot> root = std::make_shared<DisplayRoot>(W, H);
    // Same order as Screen::labels, which lets a benchmark pick a field by its label's index.
    std::vector<std::shared_ptr<TextField>> fields;
    Renderer renderer{W, H};

    TreeScene() {
        const Screen& s = screen();
        for (const Box& b : s.boxes) {
            auto shape = std::make_shared<Shape>();
            shape->graphics().beginFill(b.color);
            // Graphics gets twice the radius, 48 for a corner of 24, whereas roundRectPath uses
            // the 24 directly.
            if (b.radius > 0)
                shape->graphics().drawRoundRect(0, 0, b.w, b.h, 2 * b.radius);
            else
                shape->graphics().drawRect(0, 0, b.w, b.h);
            shape->setPosition(b.x, b.y);
            root->addChild(shape);
        }
        auto bitmap = std::make_shared<Bitmap>(s.image, true);
        bitmap->setPosition(s.imageX, s.imageY);
        root->addChild(bitmap);
        for (const Label& l : s.labels) {
            fields.push_back(makeField(l));
            root->addChild(fields.back());
        }
        // Draws everything once during setup, so that a later render() starts from an up-to-date
        // picture and has only subsequent changes to deal with.
        renderer.renderAll(*root);
    }
};

void roundRectPath(cairo_t* cr, const Box& b) {
    if (b.radius <= 0) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        return;
    }
    double r = b.radius;
    // Starts without a current point; otherwise cairo_arc would draw a line from a leftover point
    // to the first arc. The arcs run clockwise from the top right corner, and cairo joins them
    // with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, std::uint32_t c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// The same picture by hand: layouts made once (as the text fields keep theirs), drawn every frame.
struct DirectScene {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    // Needs the surface, so it must stay declared after it: members are initialised in declaration
    // order.
    cairo_t* cr = cairo_create(surface);
    std::vector<PangoLayout*> layouts;

    DirectScene() {
        for (const Label& l : screen().labels) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
            // An absolute size is in device units rather than points, so the result does not
            // depend on the font resolution. Pango counts in 1/PANGO_SCALE units, hence the factor
            // here and in the width.
            pango_font_description_set_absolute_size(font, l.size * PANGO_SCALE);
            pango_font_description_set_weight(font, l.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_layout_set_font_description(layout, font);
            // The layout keeps its own copy of the description, so this one can be freed at once.
            pango_font_description_free(font);
            pango_layout_set_width(layout, int(l.w * PANGO_SCALE));
            pango_layout_set_text(layout, l.text.c_str(), -1);
            layouts.push_back(layout);
        }
    }
    ~DirectScene() {
        for (PangoLayout* layout : layouts)
            g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void draw() {
        const Screen& s = screen();
        for (const Box& b : s.boxes) {
            roundRectPath(cr, b);
            setColor(cr, b.color);
            cairo_fill(cr);
        }
        // The offset puts the image's top left corner at (imageX, imageY); the rectangle below
        // must use the same origin to uncover exactly the image. The surface still belongs to the
        // BitmapData and is not released here.
        cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(s.image->nativeSurface()), s.imageX,
                                 s.imageY);
        cairo_rectangle(cr, s.imageX, s.imageY, s.image->width(), s.image->height());
        cairo_fill(cr);
        // layouts[i] was made from labels[i], so the two lists must keep the same order and
        // length. Text starts 2 units inside its label's corner: the first title, at (40, 34), is
        // drawn from (42, 36).
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            setColor(cr, s.labels[i].color);
            cairo_move_to(cr, s.labels[i].x + 2, s.labels[i].y + 2);
            pango_cairo_show_layout(cr, layouts[i]);
        }
        cairo_surface_flush(surface);
    }
};

void BM_FullRedrawDirectCairo(benchmark::State& state) {
    DirectScene scene;
    for (auto _ : state)
        scene.draw();
}

void BM_FullRedrawTree(benchmark::State& state) {
    TreeScene scene;
    for (auto _ : state)
        scene.renderer.renderAll(*scene.root);
}

void BM_OneTextFieldChanged(benchmark::State& state) {
    TreeScene scene;
    bool flip = false;
    for (auto _ : state) {
        // Field 7 is the detail line of panel 3, as each panel adds a title and then a detail.
        // Alternating two texts makes every iteration a real change.
        scene.fields[7]->setText((flip = !flip) ? "Añade 38 series" : "Añade 39 series");
        scene.renderer.render(*scene.root);
    }
}

void BM_UnchangedFrame(benchmark::State& state) {
    TreeScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.renderer.render(*scene.root));
}

void BM_FrameMemcpy(benchmark::State& state) {
    // 640 × 1136 pixels of 4 bytes make 2,908,160 bytes per copy.
    std::vector<std::uint32_t> from(std::size_t(W) * H, 0xFF1E1F24), to(std::size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FullRedrawDirectCairo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedrawTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneTextFieldChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

// With TORNEVIK_BENCH_SHOTS=DIR, both pictures are written there so that they can be compared.
void writeShots() {
    const char* dir = std::getenv("TORNEVIK_BENCH_SHOTS");
    if (!dir)
        return;
    TreeScene tree;
    tree.renderer.frame().savePng(std::string(dir) + "/render-tree.png");
    DirectScene direct;
    direct.draw();
    cairo_surface_write_to_png(direct.surface, (std::string(dir) + "/render-direct.png").c_str());
}

int main(int argc, char** argv) {
    writeShots();
    // Each row holds a benchmark's name, its baseline's name and a note; the names must match the
    // registered functions, so rename them together.
    const BudgetTable table({
        {"BM_FullRedrawDirectCairo", "", ""},
        {"BM_FullRedrawTree", "BM_FullRedrawDirectCairo", "target <= 1.2x direct, <= 10% of budget"},
        {"BM_OneTextFieldChanged", "BM_FullRedrawTree", "target <= 0.15x full redraw"},
        {"BM_UnchangedFrame", "BM_FrameMemcpy", "target <= 1% of budget"},
        {"BM_FrameMemcpy", "", "the floor"},
    });
    table.run(argc, argv);
    return 0;
}
