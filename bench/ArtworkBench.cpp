// Artwork packages: instantiating a screen-sized symbol (60 parts, 20 of them text fields),
// loading the app's package at start-up from its embedded binary image, and parsing packages as
// JSON (the path of packages loaded at run time): the app's package, and a synthetic one of
// full-app size (40 such screens and 20 images). Prints each result against its target (1 ms per
// screen, 3 ms and 0.2 x reading its JSON for the app's image, 20 ms for a whole package parsed)
// and against its baseline: building the same screen by hand in code, and reading the same JSON
// without checking or building anything. Packages of 1k, 10k and 40k small
// symbols show how the parse grows with the number of symbols: the time per symbol should stay
// the same.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "RecordingReporter.h"
#include "platform/artwork/ArtworkImageReader.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/ArtworkPackage.h"
#include "platform/artwork/Base64.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

using namespace platform;

namespace {

// One screen: a background, 20 text fields, 15 panels, 10 buttons (3 parts each on every frame)
// and 4 pictures, plus the clip itself: 60 parts.
std::string screenSymbol(const std::string& name, const std::string& buttonName, const std::string& picture) {
    // The list opens with the one child that has no leading comma; each loop below starts its
    // pieces with ", ", so any of them could be emptied and the array would still be well formed
    // JSON.
    std::string children = R"({"name": "mcFondo", "inline": {"type": "shape", "graphics": [
        ["beginFill", "#1E1F24"], ["drawRect", 0, 0, 640, 1136], ["endFill"]]}})";
    // Field i sits at y = 60 + i * 48, from 60 for the first to 972 for the last. Every fourth one
    // is an input field (i = 0, 4, 8, 12 and 16). The same positions are used in
    // BM_BuildScreenByHand, so a change to the layout belongs in both places.
    for (int i = 0; i < 20; ++i) {
        children += R"(, {"name": "tf)" + std::to_string(i) + R"(", "x": 40, "y": )" +
                    std::to_string(60 + i * 48) +
                    R"(, "inline": {"type": "text", "width": 400, "height": 40, "text": "Texto )" +
                    std::to_string(i) + R"(", "input": )" + (i % 4 == 0 ? "true" : "false") +
                    R"(, "restrict": "0-9", "format": {"font": "body", "size": 26, "color": "#FFFFFF"}}})";
    }
    for (int i = 0; i < 15; ++i) {
        children += R"(, {"x": 20, "y": )" + std::to_string(40 + i * 60) +
                    R"(, "inline": {"type": "shape", "graphics": [["beginFill", "#2A2C33"],
                    ["drawRoundRect", 0, 0, 600, 52, 24], ["endFill"]]}})";
    }
    // Two columns by five rows: i % 2 picks x = 20 or 340, and the integer division i / 2 picks
    // the row. Button 7 lands at x = 340, y = 700 + 3 * 70 = 910. Each is a reference to
    // buttonName, so that symbol has to be defined in the same package.
    for (int i = 0; i < 10; ++i) {
        children += R"(, {"symbol": ")" + buttonName + R"(", "name": "btn)" + std::to_string(i) +
                    R"(", "x": )" + std::to_string(20 + (i % 2) * 320) + R"(, "y": )" +
                    std::to_string(700 + (i / 2) * 70) + "}";
    }
    // All four place the same picture symbol, side by side at x = 0, 160, 320 and 480.
    for (int i = 0; i < 4; ++i) {
        children +=
            R"(, {"symbol": ")" + picture + R"(", "x": )" + std::to_string(i * 160) + R"(, "y": 1026})";
    }
    // The result is a single "name": {...} member, not a document of its own; package() joins such
    // members with commas inside its "symbols" object. Names go in unescaped, so they must not
    // hold quotes or backslashes.
    return "\"" + name + R"(": {"type": "clip", "children": [)" + children + "]}";
}

// Returns one clip member with three labelled frames that differ only in label and face colour.
// Each frame repeats the full face and text field, so a button's JSON is about three times that of
// a single state.
std::string buttonSymbol(const std::string& name) {
    std::string frames;
    const char* labels[] = {"mouse_normal", "mouse_over", "mouse_down"};
    const char* colors[] = {"#2A2C33", "#3A3D47", "#222429"};
    for (int f = 0; f < 3; ++f) {
        frames +=
            std::string(f ? "," : "") + R"({"label": ")" + labels[f] +
            R"(", "children": [{"key": "face", "inline": {"type": "shape", "graphics": [["beginFill", ")" +
            colors[f] + R"("], ["drawRoundRect", 0, 0, 280, 60, 48], ["endFill"]]}},
                  {"name": "tfLabel", "y": 12, "inline": {"type": "text", "width": 280, "height": 40,
                   "text": "BOTON", "format": {"font": "body", "size": 28, "bold": true, "align": "center"}}}]})";
    }
    return "\"" + name + R"(": {"type": "clip", "frames": [)" + frames + "]}";
}

// Joins one button, then the pictures, then the screens, into a complete package. With any screens
// at all, pictures must be at least 1, because the picture's name is taken modulo that count.
std::string package(int screens, int pictures) {
    std::string symbols = buttonSymbol("B_Button");
    for (int p = 0; p < pictures; ++p) {
        // The fill depends on p, so that no two pictures are alike: p = 0 gives 0xFF000000 and p =
        // 1 gives 0xFF0026F5. The PNG bytes go through Base64 because JSON strings cannot hold raw
        // binary.
        auto image = BitmapData::create(128, 110, false, 0xFF000000u | std::uint32_t(p * 9973));
        symbols += ", \"P_" + std::to_string(p) + R"(": {"type": "bitmap", "png": ")" +
                   Base64::encode(image->encodePng()) + "\"}";
    }
    for (int s = 0; s < screens; ++s) {
        // Screens take the pictures in turn. With 40 screens and 20 pictures, screen 25 uses P_5,
        // as screen 5 does.
        symbols += ", " + screenSymbol("A_Screen" + std::to_string(s), "B_Button",
                                       "P_" + std::to_string(s % pictures));
    }
    return R"({"fonts": {"body": "DejaVu Sans"}, "symbols": {)" + symbols + "}}";
}

void BM_InstantiateScreen(benchmark::State& state) {
    // Parsed once before the loop, so the figure covers instantiating alone.
    auto pack = ArtworkPackage::parse(package(1, 1));
    if (!pack) {
        state.SkipWithError("the screen package is refused");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack->instantiate("A_Screen0"));
    }
}

// The same tree made directly in code: what instantiating cannot beat.
void BM_BuildScreenByHand(benchmark::State& state) {
    // The pixels are made once outside the loop; each picture below then takes its own clone, and
    // that copying is part of the time.
    auto image = BitmapData::create(128, 110, false, 0xFF123456);
    for (auto _ : state) {
        // The screen's local owner goes at the end of each pass, so releasing the tree is timed
        // along with building it.
        auto screen = std::make_shared<Clip>();
        auto background = std::make_shared<Shape>();
        background->graphics().beginFill(0x1E1F24);
        background->graphics().drawRect(0, 0, 640, 1136);
        screen->addChild(background);
        for (int i = 0; i < 20; ++i) {
            auto field = std::make_shared<TextField>();
            field->setName("tf" + std::to_string(i));
            field->setWidth(400);
            field->setHeight(40);
            field->setRestrict("0-9");
            TextFormat format;
            format.size = 26;
            format.color = 0xFFFFFF;
            field->setDefaultTextFormat(format);
            field->setText("Texto " + std::to_string(i));
            field->setPosition(40, 60 + i * 48);
            screen->addChild(field);
        }
        for (int i = 0; i < 15; ++i) {
            auto panel = std::make_shared<Shape>();
            panel->graphics().beginFill(0x2A2C33);
            panel->graphics().drawRoundRect(0, 0, 600, 52, 24);
            panel->setPosition(20, 40 + i * 60);
            screen->addChild(panel);
        }
        // A button here is a plain clip with one face and one label: the face has the colour of
        // the "mouse_normal" frame, and no other frames are made. Keep this in mind when reading
        // the ratio to BM_InstantiateScreen.
        for (int i = 0; i < 10; ++i) {
            auto button = std::make_shared<Clip>();
            auto face = std::make_shared<Shape>();
            face->graphics().beginFill(0x2A2C33);
            face->graphics().drawRoundRect(0, 0, 280, 60, 48);
            button->addChild(face);
            auto label = std::make_shared<TextField>();
            label->setName("tfLabel");
            label->setText("BOTON");
            button->addChild(label);
            button->setName("btn" + std::to_string(i));
            screen->addChild(button);
        }
        for (int i = 0; i < 4; ++i) {
            auto picture = std::make_shared<Bitmap>(image->clone());
            picture->setPosition(i * 160, 1026);
            screen->addChild(picture);
        }
        benchmark::DoNotOptimize(screen);
    }
}

// The app's package as JSON, as the build merged it from assets/.
const std::string& appJson() {
    // Read on the first call and kept for the rest of the run, so that parsing and plain reading
    // work on the same text. A file that cannot be opened gives an empty string here, with no
    // error of its own.
    static const std::string text = [] {
        std::ifstream in(TORNEVIK_APP_ARTWORK_JSON, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return text;
}

// As the program loads it: checked whole, its symbols decoded when first instantiated.
void BM_LoadAppImage(benchmark::State& state) {
    for (auto _ : state) {
        auto package = ArtworkImageReader::readInPlace(ArtworkLibrary::embeddedImage(),
                                                       ArtworkLibrary::embeddedImageSize());
        // SkipWithError only marks the run as failed; the loop would carry on without the return.
        if (!package) {
            state.SkipWithError("the app's image is refused");
            return;
        }
    }
    state.counters["KiB"] = double(ArtworkLibrary::embeddedImageSize()) / 1024;
}

void BM_ParseAppPackage(benchmark::State& state) {
    for (auto _ : state) {
        if (!ArtworkPackage::parse(appJson())) {
            state.SkipWithError("the app's JSON is refused");
            return;
        }
    }
    state.counters["KiB"] = double(appJson().size()) / 1024;
}

const std::string& fullSizePackage() {
    // Google Benchmark calls a benchmark function several times, to settle the iteration count and
    // for each repetition. Keeping the text avoids encoding 20 PNGs on every call.
    static const std::string text = package(40, 20);
    return text;
}

void BM_ParseFullSizePackage(benchmark::State& state) {
    // Fetched before the loop, so that generating the package is never timed.
    const std::string& text = fullSizePackage();
    for (auto _ : state) {
        auto parsed = ArtworkPackage::parse(text);
        if (!parsed) {
            state.SkipWithError("the full-size package is refused");
            return;
        }
    }
    state.counters["KiB"] = double(text.size()) / 1024;
}

void BM_ReadFullSizeJson(benchmark::State& state) {
    const std::string& text = fullSizePackage();
    for (auto _ : state) {
        // The whole document tree is built and freed in each pass, which makes this the floor for
        // any parse that goes through such a tree.
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
}

// `count` symbols: nine shapes, then a clip placing the shape before it, and so on.
std::string manySymbols(int count) {
    std::string symbols;
    for (int i = 0; i < count; ++i) {
        const std::string name = "S_" + std::to_string(i);
        symbols += i ? ", " : "";
        // Indexes ending in 9 are clips, and each refers to the symbol just before it, which ends
        // in 8 and so is a shape: S_19 places S_18. No clip refers to another clip, so nesting
        // stays one deep at every count, and 1000 symbols are 900 shapes and 100 clips.
        if (i % 10 == 9) {
            symbols += "\"" + name + R"(": {"type": "clip", "children": [{"symbol": "S_)" +
                       std::to_string(i - 1) + R"(", "name": "mcPart", "x": 4, "y": 8}]})";
        } else {
            // Widths run from 10 to 59 and repeat every 50 symbols; S_63 is 10 + 13 = 23 wide.
            symbols += "\"" + name +
                       R"(": {"type": "shape", "graphics": [["beginFill", "#2A2C33"], ["drawRect", 0, 0, )" +
                       std::to_string(10 + i % 50) + R"(, 20], ["endFill"]]})";
        }
    }
    return R"({"symbols": {)" + symbols + "}}";
}

const std::string& manySymbolsPackage(int count) {
    // One text per count, shared by BM_ParseSymbols and BM_ReadSymbolsJson. A std::map never moves
    // its elements, so references handed out earlier stay valid when another count is added.
    static std::map<int, std::string> texts;
    auto it = texts.find(count);
    if (it == texts.end()) {
        it = texts.emplace(count, manySymbols(count)).first;
    }
    return it->second;
}

void BM_ParseSymbols(benchmark::State& state) {
    // range(0) is the Arg given at registration, here the number of symbols.
    const std::string& text = manySymbolsPackage(int(state.range(0)));
    for (auto _ : state) {
        if (!ArtworkPackage::parse(text)) {
            state.SkipWithError("the package of many symbols is refused");
            return;
        }
    }
}

void BM_ReadSymbolsJson(benchmark::State& state) {
    const std::string& text = manySymbolsPackage(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
}

void BM_ReadAppJson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(appJson()));
    }
}

// main() looks results up by these function names, so renaming a benchmark means changing its
// string there too; otherwise its line silently disappears from the summary.
BENCHMARK(BM_InstantiateScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BuildScreenByHand)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_LoadAppImage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ParseAppPackage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ParseFullSizePackage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ReadFullSizeJson)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ReadAppJson)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
// Each Arg is added to the benchmark's name, as in "BM_ParseSymbols/1000". The sizes must match
// the list that main() loops over, and those of BM_ReadSymbolsJson below, which gives each size
// its own baseline.
BENCHMARK(BM_ParseSymbols)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReadSymbolsJson)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    // Takes Google Benchmark's own options, such as a filter, out of argv; it has to come before
    // the run.
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter("median");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Not const, because the lookups below use operator[], which would insert a zero for an absent
    // name. That is why each is preceded by a count() check.
    auto& m = reporter.times;
    auto line = [&](const char* what, const std::string& name, double targetUs, const std::string& baseline) {
        // A benchmark left out by a filter has no entry, and so gets no line.
        if (!m.count(name)) {
            return;
        }
        // Medians are handled in microseconds whatever unit a benchmark displays: 1500 against a
        // target of 3000 prints as 50.0% of the 3 ms target.
        std::printf("%-34s median %10.1f us  %6.1f%% of the %g ms target", what, m[name],
                    100 * m[name] / targetUs, targetUs / 1000);
        // The ratio is left out when the baseline did not run, and the check for zero keeps the
        // division defined.
        if (m.count(baseline) && m[baseline] > 0) {
            std::printf("  %5.2f x baseline (%s)", m[name] / m[baseline], baseline.c_str());
        }
        std::printf("\n");
    };
    std::printf("\n");
    // Targets are in microseconds, so 1000 is 1 ms. Baselines may be registered after the
    // benchmarks they serve, since nothing is looked up until the whole run is over.
    line("instantiate a 60-part screen", "BM_InstantiateScreen", 1000, "BM_BuildScreenByHand");
    line("load the app's package (image)", "BM_LoadAppImage", 3000, "BM_ReadAppJson");
    line("parse the app's package (JSON)", "BM_ParseAppPackage", 20000, "BM_ReadAppJson");
    line("parse a full-size package", "BM_ParseFullSizePackage", 20000, "BM_ReadFullSizeJson");
    // Linear growth: the time per symbol at 10k and 40k within 2 × of the time per symbol at 1k.
    const std::string first = "BM_ParseSymbols/1000";
    for (int count : {1000, 10000, 40000}) {
        const std::string name = "BM_ParseSymbols/" + std::to_string(count);
        const std::string json = "BM_ReadSymbolsJson/" + std::to_string(count);
        // The 1k run is needed for every row, as the rate the others are divided by; without it no
        // row is printed.
        if (!m.count(name) || !m.count(first)) {
            continue;
        }
        // If 1k symbols took 2000 us (2 us each) and 10k took 30000 us (3 us each), the 10k row
        // would show 1.50 x. The 1k row shows 1.00 x by construction.
        std::printf(
            "parse %5d symbols                median %10.1f us  %6.2f us a symbol  %5.2f x the 1k rate "
            "(target "
            "2)",
            count, m[name], m[name] / count, (m[name] / count) / (m[first] / 1000));
        const std::string firstJson = "BM_ReadSymbolsJson/1000";
        // The second figure is the JSON reader's own growth per symbol, worked out in the same
        // way. When both rates rise together, the growth comes from reading rather than from
        // building symbols.
        if (m.count(json) && m[json] > 0 && m.count(firstJson)) {
            // Reading the JSON grows too, from the memory it takes: the parse should follow it.
            std::printf("  %5.2f x reading the JSON (which is %4.2f x its 1k rate)", m[name] / m[json],
                        (m[json] / count) / (m[firstJson] / 1000));
        }
        std::printf("\n");
    }
    // The exit status does not depend on the targets; a missed one shows only in the printed
    // figures.
    return 0;
}
