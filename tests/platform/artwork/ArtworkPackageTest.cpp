/*
 * Checks the path from a JSON artwork package to live display objects with GoogleTest.
 * ArtworkPackage::parse turns a document into symbol definitions or a null result with an error,
 * instantiate builds a new object tree from a definition, and the tests read that tree back
 * through the display classes. ArtworkLibrary stacks several packages so that a later one can use
 * the symbols and fonts of an earlier one. Tests that load, add or remove packages build a library
 * of their own, because ArtworkLibrary::app() is shared by the whole process and is only read
 * here. The closing test runs the example from the documentation through the same path and needs
 * the TORNEVIK_SOURCE_DIR environment variable.
 */
#include "platform/artwork/ArtworkPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/artwork/AppPackageJson.h"
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/artwork/Base64.h"
#include "platform/artwork/PackageScrambler.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace platform {
namespace {

// A 3 × 2 image, opaque red with one green pixel at (2, 1).
std::string samplePng() {
    // Colours are written 0xAARRGGBB. The image is wider than tall and has its odd pixel in the
    // far corner, so swapped axes or swapped channels would show after decoding.
    auto image = BitmapData::create(3, 2, true, 0xFFFF0000);
    image->setPixel32(2, 1, 0xFF00FF00);
    return Base64::encode(image->encodePng());
}

// Takes the bare members of the "symbols" object, separated by commas and without outer braces.
// The text is joined unchecked, so a test can pass malformed JSON through it on purpose. Each
// document made here has exactly one package font, "body".
std::string withSymbols(const std::string& symbols) {
    return R"({"fonts": {"body": "DejaVu Sans"}, "symbols": {)" + symbols + "}}";
}

TEST(ArtworkPackageTest, TheAppPackageLoadsAndEverySymbolInstantiates) {
    ArtworkLibrary& app = ArtworkLibrary::app();
    // Asserted first so that a load failure prints its own error text, instead of showing up later
    // as missing symbols. The size check that follows is what makes packages()[0] valid.
    ASSERT_FALSE(ArtworkLibrary::appError().isSet()) << ArtworkLibrary::appError().text();
    ASSERT_EQ(app.packages().size(), 1u);
    for (const auto& name : app.packages()[0]->symbolNames()) {
        auto instance = app.instantiate(name);
        ASSERT_NE(instance, nullptr) << name;
        EXPECT_EQ(instance->symbolName(), name);
    }
    // These three labels are the frames for the button's mouse states; a later test moves between
    // two of them by name.
    auto button = app.instantiateAs<Clip>("A_Button");
    ASSERT_NE(button, nullptr);
    for (const char* label : {"mouse_normal", "mouse_over", "mouse_down"}) {
        EXPECT_TRUE(button->hasLabel(label)) << label;
    }
    EXPECT_EQ(app.instantiate("A_Nonexistent"), nullptr);
}

TEST(ArtworkPackageTest, InstancesAreFreshTreesWithPlacementsNamesAndSymbolNames) {
    ArtworkError error;
    // Dot is placed twice, once with a name and every transform and once with only flags, to cover
    // both set and omitted keys. The card's fill is a plain JSON number, 2763827 or 0x2A2C33,
    // while Dot's is a "#" string; both forms of colour are accepted.
    auto package = ArtworkPackage::parse(withSymbols(R"(
        "Dot": {"type": "shape", "graphics": [["beginFill", "#CEDE00", 0.5], ["drawCircle", 0, 0, 8]]},
        "A_Card": {"type": "clip", "graphics": [["beginFill", 2763827], ["drawRect", 0, 0, 100, 50]],
                   "children": [
            {"symbol": "Dot", "name": "mcDot", "x": 10, "y": 20, "scale": 2, "rotation": 45, "alpha": 0.5},
            {"symbol": "Dot", "visible": false, "mouseEnabled": false},
            {"name": "tfTitle", "inline": {"type": "text", "text": "Hola", "width": 80, "height": 30}}]}
    )"),
                                         &error);
    ASSERT_NE(package, nullptr) << error.text();
    // The cast yields null when the symbol is built as another type, so the assertion on both
    // pointers covers a failed build as well as a wrong class.
    auto a = std::dynamic_pointer_cast<Clip>(package->instantiate("A_Card"));
    auto b = std::dynamic_pointer_cast<Clip>(package->instantiate("A_Card"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->numChildren(), 3);
    auto dot = a->getChildAs<Shape>("mcDot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->symbolName(), "Dot");
    EXPECT_EQ(dot->x(), 10);
    EXPECT_EQ(dot->y(), 20);
    // The single "scale" key sets both axes.
    EXPECT_EQ(dot->scaleX(), 2);
    EXPECT_EQ(dot->scaleY(), 2);
    EXPECT_EQ(dot->rotation(), 45);
    EXPECT_EQ(dot->alpha(), 0.5);
    EXPECT_FALSE(dot->graphics().isEmpty());
    auto hidden = a->getChildAt(1);
    // A placement without "name" gives an empty instance name, yet the symbol name is still
    // recorded. The two are independent.
    EXPECT_EQ(hidden->name(), "");
    EXPECT_EQ(hidden->symbolName(), "Dot");
    EXPECT_FALSE(hidden->visible());
    EXPECT_FALSE(hidden->mouseEnabled());
    EXPECT_EQ(a->getChildAt(2)->symbolName(), "");  // inline definitions have no symbol name
    EXPECT_FALSE(a->graphics().isEmpty());

    // Nothing is shared: changing one instance leaves the other as built.
    dot->setX(99);
    // Both a position and a text are changed, so the check on b covers the child's own properties
    // as well as the content of a text field.
    a->getChildAs<TextField>("tfTitle")->setText("Otro");
    EXPECT_EQ(b->getChildByName("mcDot")->x(), 10);
    EXPECT_NE(b->getChildByName("mcDot"), dot);
    EXPECT_EQ(b->getChildAs<TextField>("tfTitle")->text(), "Hola");
}

TEST(ArtworkPackageTest, FramesLabelsAndChildIdentityAcrossFrames) {
    auto button = ArtworkLibrary::app().instantiateAs<Clip>("A_Button");
    ASSERT_NE(button, nullptr);
    // Frames count from 1, so the last of three frames is number 3, not 2.
    EXPECT_EQ(button->totalFrames(), 3);
    EXPECT_EQ(button->frameOfLabel("mouse_down"), 3);
    auto label = button->getChildByName("tfLabel");
    ASSERT_NE(label, nullptr);
    // The face is fetched by index, not by name, because each state places a different symbol at
    // the bottom of the child list.
    auto face = button->getChildAt(0);
    EXPECT_EQ(face->symbolName(), "A_ButtonFaceNormal");
    ASSERT_TRUE(button->gotoAndStop("mouse_down"));
    // The caption is the same object, moved 2 units down with the face; the face is the down one.
    EXPECT_EQ(button->getChildByName("tfLabel"), label);
    EXPECT_EQ(label->y(), 24);
    EXPECT_EQ(button->getChildAt(0)->symbolName(), "A_ButtonFaceDown");
    EXPECT_EQ(button->getChildAt(0)->y(), 2);
    // Going back must restore the first frame's placement on the surviving caption: y goes 22, 24,
    // 22. A move applied as an offset each time would drift.
    ASSERT_TRUE(button->gotoAndStop("mouse_normal"));
    EXPECT_EQ(button->getChildAt(0)->symbolName(), "A_ButtonFaceNormal");
    EXPECT_EQ(label->y(), 22);

    // A frame may carry one "label" or a list of "labels". Frame two lists no children of its own,
    // so whatever remains there comes from "always".
    auto package = ArtworkPackage::parse(withSymbols(R"(
        "Dot": {"type": "shape"},
        "A_Pages": {"type": "clip",
            "frames": [{"labels": ["one", "first"], "children": [{"symbol": "Dot", "name": "mcA"}]},
                       {"label": "two"}],
            "always": [{"symbol": "Dot", "name": "btnNext", "x": 5}]}
    )"));
    // The error argument is left out here; parse accepts a call without it.
    ASSERT_NE(package, nullptr);
    auto pages = std::dynamic_pointer_cast<Clip>(package->instantiate("A_Pages"));
    auto next = pages->getChildByName("btnNext");
    ASSERT_NE(next, nullptr);
    // On frame one mcA takes index 0 and the "always" child follows it at index 1.
    EXPECT_EQ(pages->getChildIndex(next.get()), 1);  // above the frame's own children
    EXPECT_EQ(pages->frameOfLabel("first"), 1);
    ASSERT_TRUE(pages->gotoAndStop("two"));
    EXPECT_EQ(pages->getChildByName("mcA"), nullptr);
    // Compares pointers, not just names: a child from "always" must survive the frame change as
    // the same object, or state set on it would be lost.
    EXPECT_EQ(pages->getChildByName("btnNext"), next);
}

TEST(ArtworkPackageTest, TextFieldsTakeEverySettingOfTheirDefinition) {
    // Each setting is given explicitly and read back below. The colours mix the "#" and "0x"
    // string forms, which must yield the same kind of number.
    auto package = ArtworkPackage::parse(withSymbols(R"(
        "T_Input": {"type": "text", "width": 300, "height": 40, "text": "12", "input": true,
                    "restrict": "0-9.,", "maxChars": 5, "multiline": true, "wordWrap": true,
                    "password": true, "selectable": false, "tabIndex": 3,
                    "background": true, "backgroundColor": "#1E1F24", "border": true, "borderColor": "0x8A8D96",
                    "format": {"font": "body", "size": 28, "color": "#CEDE00", "bold": true, "italic": true,
                               "underline": true, "align": "center", "leading": 4, "letterSpacing": 1}},
        "T_Html": {"type": "text", "html": "<b>Hola</b>"}
    )"));
    ASSERT_NE(package, nullptr);
    auto field = std::dynamic_pointer_cast<TextField>(package->instantiate("T_Input"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type(), TextFieldType::INPUT);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->restrict(), "0-9.,");
    EXPECT_EQ(field->maxChars(), 5);
    EXPECT_TRUE(field->multiline());
    EXPECT_TRUE(field->wordWrap());
    EXPECT_TRUE(field->displayAsPassword());
    EXPECT_FALSE(field->selectable());
    EXPECT_EQ(field->tabIndex(), 3);
    EXPECT_TRUE(field->background());
    EXPECT_EQ(field->backgroundColor(), 0x1E1F24u);
    EXPECT_TRUE(field->border());
    EXPECT_EQ(field->borderColor(), 0x8A8D96u);
    EXPECT_EQ(field->width(), 300);
    EXPECT_EQ(field->height(), 40);
    const TextFormat& format = field->defaultTextFormat();
    EXPECT_EQ(format.font, "DejaVu Sans");  // the package font name mapped to the family
    EXPECT_EQ(format.size, 28);
    EXPECT_EQ(format.color, 0xCEDE00u);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.italic, true);
    EXPECT_EQ(format.underline, true);
    EXPECT_EQ(format.align, TextAlign::CENTER);
    EXPECT_EQ(format.leading, 4);
    EXPECT_EQ(format.letterSpacing, 1);

    auto html = std::dynamic_pointer_cast<TextField>(package->instantiate("T_Html"));
    ASSERT_NE(html, nullptr);
    // The markup is consumed: text() returns the characters without the tags. With no "input" key
    // the field is DYNAMIC.
    EXPECT_EQ(html->text(), "Hola");
    EXPECT_EQ(html->type(), TextFieldType::DYNAMIC);
}

TEST(ArtworkPackageTest, BitmapsDecodeOnceAndEveryInstanceOwnsItsPixels) {
    ArtworkError error;
    // The raw string stops just after the opening quote of the "png" value, the encoded image is
    // spliced in, and the tail closes both the quote and the object. Base64 text has no characters
    // that JSON needs escaped, so it can be inserted as it is.
    auto package = ArtworkPackage::parse(
        withSymbols(R"("A_Pic": {"type": "bitmap", "smoothing": false, "png": ")" + samplePng() + "\"}"),
        &error);
    ASSERT_NE(package, nullptr) << error.text();
    auto a = std::dynamic_pointer_cast<Bitmap>(package->instantiate("A_Pic"));
    auto b = std::dynamic_pointer_cast<Bitmap>(package->instantiate("A_Pic"));
    ASSERT_TRUE(a && b && a->bitmapData() && b->bitmapData());
    EXPECT_FALSE(a->smoothing());
    EXPECT_EQ(a->bitmapData()->width(), 3);
    EXPECT_EQ(a->bitmapData()->height(), 2);
    EXPECT_EQ(a->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a->bitmapData()->getPixel32(2, 1), 0xFF00FF00u);
    // Paints one pixel of a blue; b must still show red there, which fails if instances share one
    // pixel buffer.
    a->bitmapData()->setPixel32(0, 0, 0xFF0000FF);
    EXPECT_EQ(b->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
}

// One faulty document with the error it must give. The field what only labels a failed
// expectation.
struct BadCase {
    const char* what;
    std::string document;
    // symbol must match exactly, while place and message need only occur within the error's text.
    // An empty place or message therefore matches anything, but an empty symbol demands that the
    // error names no symbol.
    std::string symbol, place, message;
};

TEST(ArtworkPackageTest, EveryFaultRefusesThePackageWithOneClearError) {
    const std::string dot = R"("Dot": {"type": "shape"})";
    // The sound document behind the truncated case. Cutting 9 characters removes the five closing
    // brackets and the end of "Dot" with its quote, so the text stops just inside an opened
    // string.
    const std::string valid =
        withSymbols(dot + R"(, "A": {"type": "clip", "children": [{"symbol": "Dot"}]})");
    // Places are slash-separated paths with list indexes from 0. In a drawing command the name is
    // item 0, so the third argument of drawRect is at /graphics/0/3. A cycle is reported at the
    // placement that closes it: A places B and B places A, so the error lies in B. A fault within
    // an inline definition belongs to the named symbol around it. The number 1e999 overflows a
    // double and is refused without a symbol, whereas 1e300 fits a double and is refused at its
    // place as out of range.
    const std::vector<BadCase> cases = {
        {"unknown symbol", withSymbols(R"("A": {"type": "clip", "children": [{"symbol": "Nope"}]})"), "A",
         "/symbols/A/children/0/symbol", "unknown symbol \"Nope\""},
        {"duplicate symbol", withSymbols(dot + "," + dot), "Dot", "/symbols/Dot", "duplicate key"},
        {"duplicate key in a list",
         withSymbols(
             dot +
             R"(, "A": {"type": "clip", "children": [{"symbol": "Dot"}, {"symbol": "Dot", "x": 1, "x": 2}]})"),
         "A", "/symbols/A/children/1/x", "duplicate key \"x\""},
        {"cycle", withSymbols(R"("A": {"type": "clip", "children": [{"symbol": "B"}]},
                                 "B": {"type": "clip", "frames": [{}, {"children": [{"symbol": "A"}]}]})"),
         "B", "/symbols/B/frames/1/children/0", "nested symbols form a cycle: A -> B -> A"},
        {"self cycle", withSymbols(R"("A": {"type": "clip", "children": [{"x": 1, "symbol": "A"}]})"), "A",
         "/symbols/A/children/0", "cycle: A -> A"},
        {"cycle through inline", withSymbols(R"("A": {"type": "clip", "children": [
            {"inline": {"type": "clip", "children": [{"symbol": "A"}]}}]})"),
         "A", "/symbols/A/children/0/inline/children/0", "cycle"},
        {"string for a number",
         withSymbols(dot + R"(, "A": {"type": "clip", "children": [{"symbol": "Dot", "x": "12"}]})"), "A",
         "/symbols/A/children/0/x", "bad number"},
        {"alpha out of range",
         withSymbols(dot + R"(, "A": {"type": "clip", "children": [{"symbol": "Dot", "alpha": 3}]})"), "A",
         "/symbols/A/children/0/alpha", "bad number"},
        {"huge number", withSymbols(R"("S": {"type": "shape", "graphics": [["drawRect", 0, 0, 1e999, 1]]})"),
         "", "", "bad number"},
        {"far coordinate",
         withSymbols(R"("S": {"type": "shape", "graphics": [["drawRect", 0, 0, 1e300, 1]]})"), "S",
         "/symbols/S/graphics/0/3", "bad number"},
        {"negative width", withSymbols(R"("T": {"type": "text", "width": -5})"), "T", "/symbols/T/width",
         "bad number"},
        {"fractional maxChars", withSymbols(R"("T": {"type": "text", "maxChars": 2.5})"), "T",
         "/symbols/T/maxChars", "whole number"},
        {"bad colour", withSymbols(R"("S": {"type": "shape", "graphics": [["beginFill", "#12345"]]})"), "S",
         "/symbols/S/graphics/0/1", "colour"},
        {"wrong argument count", withSymbols(R"("S": {"type": "shape", "graphics": [["drawCircle", 1, 2]]})"),
         "S", "/symbols/S/graphics/0", "drawCircle takes 3"},
        {"unknown command", withSymbols(R"("S": {"type": "shape", "graphics": [["drawStar", 1]]})"), "S",
         "/symbols/S/graphics/0/0", "unknown drawing command"},
        {"missing image", withSymbols(R"("P": {"type": "bitmap"})"), "P", "/symbols/P", "missing image"},
        {"not base64", withSymbols(R"("P": {"type": "bitmap", "png": "@@@@"})"), "P", "/symbols/P/png",
         "not base64"},
        {"undecodable image", withSymbols(R"("P": {"type": "bitmap", "png": "aGVsbG8gd29ybGQ="})"), "P",
         "/symbols/P/png", "undecodable image"},
        {"unknown font", withSymbols(R"("T": {"type": "text", "format": {"font": "fancy"}})"), "T",
         "/symbols/T/format/font", "unknown font"},
        {"unknown type", withSymbols(R"("X": {"type": "movie"})"), "X", "/symbols/X/type", "unknown type"},
        {"unknown key",
         withSymbols(dot + R"(, "A": {"type": "clip", "children": [{"symbol": "Dot", "scalex": 2}]})"), "A",
         "/symbols/A/children/0/scalex", "unknown key"},
        {"duplicate label",
         withSymbols(R"("A": {"type": "clip", "frames": [{"label": "x"}, {"label": "x"}]})"), "A",
         "/symbols/A/frames/1", "duplicate label"},
        {"duplicate child key", withSymbols(dot + R"(, "A": {"type": "clip",
             "children": [{"symbol": "Dot", "name": "a"}, {"symbol": "Dot", "name": "a"}]})"),
         "A", "/symbols/A/children/1", "duplicate child key"},
        {"truncated", valid.substr(0, valid.size() - 9), "", "byte", "truncated document"},
        {"broken", withSymbols(R"("A": {"type": "shape",,})"), "", "byte", "broken document"},
        {"not an object", "[1, 2]", "", "", "a package is a JSON object"},
        {"no symbols", R"({"fonts": {}})", "", "", "missing \"symbols\""},
        {"empty", "", "", "byte 0", "empty package"},
        {"wrong format", R"({"format": "other/2", "symbols": {}})", "", "/format", "unknown format"},
    };
    // The control: without it, a parser that refused everything would pass all the cases below.
    ASSERT_NE(ArtworkPackage::parse(valid), nullptr);
    for (const auto& c : cases) {
        // Declared inside the loop so that no field filled by one case can satisfy the next.
        ArtworkError error;
        // These are EXPECT checks, so one failing case does not hide the rest of the table.
        EXPECT_EQ(ArtworkPackage::parse(c.document, &error), nullptr) << c.what;
        EXPECT_EQ(error.symbol, c.symbol) << c.what << ": " << error.text();
        EXPECT_NE(error.place.find(c.place), std::string::npos) << c.what << ": " << error.text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.text();
    }
}

TEST(ArtworkPackageTest, NestingThatWouldExplodeAnInstanceIsRefused) {
    // Ten levels of ten children each would make 10^10 objects per instance.
    std::string symbols = R"("L0": {"type": "shape"})";
    // Level n places level n - 1 ten times: L1 holds 10 shapes, L2 holds 100, and L10 reaches
    // 10^10. The document itself has only 100 placements and no cycle, so the refusal has to come
    // from the multiplied total. It must also come from parse, before anything is built.
    for (int level = 1; level <= 10; ++level) {
        std::string below = "{\"symbol\": \"L" + std::to_string(level - 1) + "\"}";
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children += (i ? "," : "") + below;
        }
        symbols +=
            ", \"L" + std::to_string(level) + "\": {\"type\": \"clip\", \"children\": [" + children + "]}";
    }
    ArtworkError error;
    EXPECT_EQ(ArtworkPackage::parse(withSymbols(symbols), &error), nullptr);
    // Only the wording is checked, not the limit, so the limit can change without touching this
    // test.
    EXPECT_NE(error.message.find("more than"), std::string::npos) << error.text();
}

TEST(ArtworkLibraryTest, LaterPackagesAddDefinitionsAndMayUseEarlierOnes) {
    ArtworkLibrary library;
    ArtworkError error;
    const std::string app = appPackageJson();
    // load takes raw bytes and a length, hence the cast from the string's characters.
    ASSERT_NE(library.load(reinterpret_cast<const std::uint8_t*>(app.data()), app.size(), &error), nullptr)
        << error.text();
    // This package defines neither A_Button nor a font table. Both the symbol and the font "body"
    // must be found in the package loaded before it, so the order of the two loads matters.
    const std::string later = R"({"symbols": {"A_Dialog": {"type": "clip", "children": [
        {"symbol": "A_Button", "name": "btnOk", "y": 300},
        {"name": "tfText", "inline": {"type": "text", "format": {"font": "body"}}}]}}})";
    auto package = library.load(reinterpret_cast<const std::uint8_t*>(later.data()), later.size(), &error);
    ASSERT_NE(package, nullptr) << error.text();
    auto dialog = library.instantiateAs<Clip>("A_Dialog");
    ASSERT_NE(dialog, nullptr);
    auto ok = dialog->getChildAs<Clip>("btnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->hasLabel("mouse_over"));
    EXPECT_EQ(library.packageOf("A_Dialog"), package);
    // packages() keeps load order, so the app's package stays at index 0.
    EXPECT_EQ(library.packageOf("A_Button"), library.packages()[0]);

    // A package that repeats a name is refused and changes nothing.
    const std::string clash = R"({"symbols": {"A_New": {"type": "shape"}, "A_Button": {"type": "shape"}}})";
    // A_New stands before the clashing name and is valid by itself, so its absence afterwards
    // shows that loading is all or nothing. The package count also stays at 2.
    EXPECT_EQ(library.load(reinterpret_cast<const std::uint8_t*>(clash.data()), clash.size(), &error),
              nullptr);
    EXPECT_EQ(error.symbol, "A_Button");
    EXPECT_NE(error.message.find("duplicate symbol"), std::string::npos);
    EXPECT_FALSE(library.has("A_New"));
    EXPECT_EQ(library.packages().size(), 2u);

    EXPECT_EQ(library.instantiate("A_Missing"), nullptr);
    // Removal is by package identity, not by name. It ends new instances of A_Dialog, while the
    // dialog built above keeps its children.
    EXPECT_TRUE(library.remove(package.get()));
    EXPECT_EQ(library.instantiate("A_Dialog"), nullptr);
    EXPECT_NE(dialog->getChildByName("btnOk"), nullptr);  // instances made before stay whole
}

TEST(ArtworkLibraryTest, ScrambledPackagesReadAfterUnpacking) {
    const std::string text =
        withSymbols(R"("A_Dot": {"type": "shape", "graphics": [["drawCircle", 0, 0, 4]]})");
    auto file = PackageScrambler::scramble(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ArtworkLibrary library;
    // load does not unscramble by itself; the caller must run the bytes through
    // PackageScrambler::unpack first. The failed load leaves the library usable for the next one.
    EXPECT_EQ(library.load(file.data(), file.size()), nullptr);  // the scrambled bytes are no document
    auto package = PackageScrambler::unpack(file);
    ASSERT_NE(library.load(package.data(), package.size()), nullptr);
    EXPECT_NE(library.instantiate("A_Dot"), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The example of docs/artwork.md is a working package (it builds on the app's button).
TEST(ArtworkDocumentationTest, TheDocumentedExampleReads) {
    const char* source = std::getenv("TORNEVIK_SOURCE_DIR");
    // Must come before the path is built, since constructing a std::string from a null pointer is
    // undefined.
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/docs/artwork.md");
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration. If the file cannot be opened the string is empty, and the search for the fence
    // below reports it.
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence, which is 8 characters: three backticks, "json" and the newline.
    // Only the first JSON block of the document is tested.
    start += 8;
    std::string example = doc.substr(start, doc.find("```", start) - start);
    ArtworkLibrary library;
    // Added before the example is loaded, because the example's references to the app's button are
    // resolved against the packages already present.
    ASSERT_TRUE(library.add(ArtworkLibrary::app().packages().front()));
    ArtworkError error;
    ASSERT_NE(library.load(reinterpret_cast<const std::uint8_t*>(example.data()), example.size(), &error),
              nullptr)
        << error.text();
    auto hello = library.instantiateAs<Clip>("A_Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_NE(hello->getChildByName("btnNext"), nullptr);
    // On page2 the title must be gone while the button remains at y 960. These names and numbers
    // come from the documentation, so editing the example there means updating the checks here.
    EXPECT_TRUE(hello->gotoAndStop("page2"));
    EXPECT_EQ(hello->getChildByName("tfTitle"), nullptr);
    EXPECT_EQ(hello->getChildByName("btnNext")->y(), 960);
}

}  // namespace
}  // namespace platform
