// Text fields: drawing the 20 text fields of a typical screen from their kept layouts, against
// the same 20 lines drawn by direct pango calls on layouts made beforehand; one field whose text
// changes every frame, against setting the text of a pango layout and drawing it; making the 20
// fields of a screen; typing one character. Prints each result as a ratio to its baseline and as
// a share of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "BudgetTable.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/TextField.h"
#include "platform/render/RenderContext.h"
#include "platform/time/Scheduler.h"

using namespace platform;

namespace {

// Both the pango benchmark and the text field benchmark loop over this count, so their ratio
// compares equal amounts of text. At a pitch of 55, the last field starts at 10 + 19 * 55 = 1055
// and ends at 1105, inside the 1136-high surface.
constexpr int FIELDS = 20;

const char* const TEXTS[] = {"REPETICIONES", "Mañana correré más",   "¿Guardar la serie?", "72,5 kg",
                             "Estadísticas", "¡Logro desbloqueado!", "00:01:23",           "Peso ideal"};

// Owns an off-screen cairo surface and its context. The surface must stay declared before the
// context, whose initializer uses it. A copy would destroy both handles twice, so pass it by
// reference.
struct Frame {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(surface);
    ~Frame() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Repaints the whole surface, so glyphs of the previous pass don't build up. Both 20-line
    // benchmarks call it inside the timed loop, so its cost is in both sides of the ratio.
    void clear() {
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_paint(cr);
    }
};

TextFormat screenFormat(int i) {
    TextFormat format;
    format.size = 24 + (i % 3) * 6;
    format.color = 0xFFFFFF;
    format.bold = i % 4 == 0;
    return format;
}

std::shared_ptr<TextField> screenField(int i) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(screenFormat(i));
    tf->setWidth(600);
    tf->setHeight(50);
    tf->setPosition(20, 10 + i * 55);
    tf->setText(TEXTS[i % std::size(TEXTS)]);
    return tf;
}

// Pango counterpart of screenField(i), with the same text, size and bold rule; change them
// together or the ratio compares different work. The caller owns the returned layout and must
// unref it.
PangoLayout* directLayout(cairo_t* cr, int i) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units times PANGO_SCALE, so the font resolution doesn't alter
    // it.
    pango_font_description_set_absolute_size(font, screenFormat(i).size.value() * PANGO_SCALE);
    if (i % 4 == 0)
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can go.
    pango_font_description_free(font);
    pango_layout_set_text(layout, TEXTS[i % std::size(TEXTS)], -1);
    return layout;
}

void BM_DirectPango20Lines(benchmark::State& state) {
    Frame frame;
    std::vector<PangoLayout*> layouts;
    for (int i = 0; i < FIELDS; ++i)
        layouts.push_back(directLayout(frame.cr, i));
    for (auto _ : state) {
        frame.clear();
        for (int i = 0; i < FIELDS; ++i) {
            // Save and restore undo the translation; without them each line's offset would add to
            // the one before. They also bring back the source colour.
            cairo_save(frame.cr);
            cairo_translate(frame.cr, 22, 12 + i * 55);
            cairo_set_source_rgb(frame.cr, 1, 1, 1);
            pango_cairo_show_layout(frame.cr, layouts[i]);
            cairo_restore(frame.cr);
        }
    }
    for (PangoLayout* layout : layouts)
        g_object_unref(layout);
}

void BM_TextFields20(benchmark::State& state) {
    Frame frame;
    std::vector<std::shared_ptr<TextField>> fields;
    for (int i = 0; i < FIELDS; ++i)
        fields.push_back(screenField(i));
    // Wraps the same cairo context that the loop translates, so each field is drawn at its own
    // position.
    RenderContext context(frame.cr);
    for (auto _ : state) {
        frame.clear();
        for (const auto& tf : fields) {
            cairo_save(frame.cr);
            cairo_translate(frame.cr, tf->x(), tf->y());
            tf->drawContent(context);
            cairo_restore(frame.cr);
        }
    }
}

void BM_DirectPangoChangedLine(benchmark::State& state) {
    Frame frame;
    PangoLayout* layout = directLayout(frame.cr, 1);
    int tick = 0;
    for (auto _ : state) {
        // The remainder is taken before the addition, so the seconds run from 10 to 59 and start
        // over. The text always has eight characters and differs from the previous frame's.
        std::string text = "00:00:" + std::to_string(10 + tick++ % 50);
        pango_layout_set_text(layout, text.c_str(), -1);
        cairo_save(frame.cr);
        cairo_translate(frame.cr, 22, 12);
        pango_cairo_show_layout(frame.cr, layout);
        cairo_restore(frame.cr);
    }
    g_object_unref(layout);
}

void BM_TextFieldChangedText(benchmark::State& state) {
    Frame frame;
    auto tf = screenField(1);
    RenderContext context(frame.cr);
    int tick = 0;
    for (auto _ : state) {
        tf->setText("00:00:" + std::to_string(10 + tick++ % 50));
        cairo_save(frame.cr);
        cairo_translate(frame.cr, tf->x(), tf->y());
        tf->drawContent(context);
        cairo_restore(frame.cr);
    }
}

// The vector dies inside the loop, so the time covers destroying the fields as well as making
// them.
void BM_MakeScreenFields(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::shared_ptr<TextField>> fields;
        for (int i = 0; i < FIELDS; ++i)
            fields.push_back(screenField(i));
        benchmark::DoNotOptimize(fields.data());
    }
}

void BM_TypeCharacter(benchmark::State& state) {
    Scheduler::instance().useVirtualClock();
    auto root = std::make_shared<DisplayRoot>(640, 1136);
    auto tf = screenField(3);
    tf->setType(TextFieldType::INPUT);
    root->addChild(tf);
    root->setFocus(tf);
    // Emptying the field once it passes 40 keeps the cost of a keystroke from growing with the
    // number of iterations.
    for (auto _ : state) {
        if (tf->length() > 40)
            tf->setText("");
        root->textInput("ñ");
        benchmark::DoNotOptimize(tf->numLines());
    }
}

BENCHMARK(BM_DirectPango20Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextFields20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectPangoChangedLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextFieldChangedText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeScreenFields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Rows refer to benchmarks by their registered names, which are the function names; renaming a
    // function means changing its string here too, including where it serves as a baseline.
    const BudgetTable table({
        {"BM_DirectPango20Lines", "", ""},
        {"BM_TextFields20", "BM_DirectPango20Lines", ""},
        {"BM_DirectPangoChangedLine", "", ""},
        {"BM_TextFieldChangedText", "BM_DirectPangoChangedLine", ""},
        {"BM_MakeScreenFields", "", ""},
        {"BM_TypeCharacter", "", ""},
    });
    table.run(argc, argv);
    return 0;
}
