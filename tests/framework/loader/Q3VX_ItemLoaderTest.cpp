/*
 * Loads packages, images, sounds and texts through the shared loader and checks the status,
 * notices, log lines and content each one leaves behind. Files come from the loopback server or
 * from the scratch folder, which relative names resolve against. Each test adds its items, passes
 * their ids to loadResources and then runs drainUntil, because results are handed over on the main
 * thread and only while the scheduler is being run. Content is asked for by item id, with a symbol
 * name where a package holds several.
 */
#include "framework/loader/Q3VX_ItemLoader.h"

#include "framework/loader/LoaderTestSupport.h"
#include "framework/loader/Q3VX_SoundLoader.h"
#include "framework/loader/Q3VX_TextLoader.h"
#include "platform/artwork/PackageScrambler.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/media/Sound.h"

using namespace frameworktest;

namespace {

using S = Q3VX_ItemStatusTypes;

// Copies the whole range, zero bytes included, so binary data such as an encoded PNG keeps its
// full length.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The size is passed along with the pointer, so the document's length doesn't depend on a
// terminating zero.
std::string scrambled(const std::string& document) {
    return bytesOf(platform::PackageScrambler::scramble(
        reinterpret_cast<const std::uint8_t*>(document.data()), document.size()));
}

// All five bodies load in one batch. ids is filled in table order, so ids[i] belongs to cases[i]
// throughout the checks below.
TEST_F(LoaderTest, PackagesPlainOrScrambledLoadAndDamagedOnesAreReported) {
    std::string damaged = scrambled(smallPackage("A_Damaged"));
    // The marker in bytes 0 to 3 is left intact, so the file is still taken for a scrambled one
    // and the log says that encryption is used.
    damaged[4] ^= 0x55;  // the first byte of the document is no longer "{"
    // Forty bytes keep the marker but lose the end of the document, so this case is reported by
    // onEncryptedError and not by onLoadComplete.
    std::string cut = scrambled(smallPackage("A_Cut")).substr(0, 40);
    struct Case {
        const char* path;
        std::string body;
        std::int32_t status;
        const char* origin;  // of the error log, if any
        std::string message;
    } cases[] = {
        {"/plain.json", smallPackage("A_Plain"), S::COMPLETE, nullptr, ""},
        {"/packed.bin", scrambled(smallPackage("A_Packed")), S::COMPLETE, nullptr, ""},
        {"/damaged.bin", damaged, S::ERROR, "Q3VX_ItemLoader::onLoadComplete",
         "has an error, encryption is used"},
        {"/cut.bin", cut, S::ERROR, "Q3VX_ItemLoader::onEncryptedError", "File:"},
        // Exactly the marker: not a scrambled file, and not a package either.
        {"/marker.bin", std::string("\x0F\x0E\x0D\x0E", 4), S::ERROR, "Q3VX_ItemLoader::onLoadComplete",
         "has an error, no encryption is used"},
    };
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) {
        server.serveBody(c.path, c.body, "application/octet-stream");
        ids.push_back(add(std::make_shared<Q3VX_ItemLoader>(server.url(c.path))));
    }
    loader.loadResources(ids);
    // Failed items send a notice just as complete ones do, so the number of notices reaches the
    // number of ids even though three of the five cases end in ERROR.
    ASSERT_TRUE(drainUntil([&] { return notices.size() == ids.size(); }));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(loader.getStatusById(ids[i]), c.status) << c.path;
        EXPECT_EQ(server.requestsFor(c.path).size(), 1u) << c.path << ": no retry for bad content";
        if (c.origin) {
            // The table can't hold the server's address, so it is put in here: "File:" gets the
            // address appended, and any other text becomes the end of a "The file ..." sentence.
            const std::string message = std::string(c.message) == "File:"
                                            ? "File:" + server.url(c.path)
                                            : "The file " + server.url(c.path) + " " + c.message;
            EXPECT_TRUE(logged(c.origin, message)) << c.path;
        }
    }
    EXPECT_NE(loader.getClipById(ids[0], std::string("A_Plain")), nullptr);
    auto clip = loader.getClipById(ids[1], std::string("A_Packed"));
    ASSERT_NE(clip, nullptr);
    // Finding the child shows that the symbol was built with its content, not just that its name
    // was known.
    EXPECT_NE(clip->getChildByName("mcDot"), nullptr);
}

// One package supplies a font, a bitmap and a clip by name, while logo.png is itself the content
// of its item and is fetched without a name.
TEST_F(LoaderTest, NamedAssetsFontsImagesAndOwnContent) {
    const std::string package = R"({"fonts": {"loaded": "DejaVu Sans"}, "symbols": {
        "A_Logo": {"type": "bitmap", "png": "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAYAAACp8Z5+AAAAEklEQVR4nGM4d4/hPzJmIF0AAK5HKrGrj28vAAAAAElFTkSuQmCC"},
        "pack": {"type": "clip", "children": []}}})";
    writeFile("pack.json", package);
    // The image is 6 by 3 in a single colour, so pixel (5, 2), read back further down, is its last
    // one.
    auto image = platform::BitmapData::create(6, 3, false, 0xFFCEDE00);
    writeFile("logo.png", bytesOf(image->encodePng()));
    const auto pack = add(std::make_shared<Q3VX_ItemLoader>("pack.json"));
    const auto png = add(std::make_shared<Q3VX_ItemLoader>("logo.png"));
    loader.loadResources({pack, png});
    ASSERT_TRUE(drainUntil([&] { return notices.size() == 2; }));
    auto logo = loader.getBitmapById(pack, std::string("A_Logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->bitmapData()->width(), 4);
    EXPECT_NE(loader.getClipById(pack), nullptr);  // the symbol named after the file
    // The name exists but belongs to a clip; asking for it as a bitmap gives null.
    EXPECT_EQ(loader.getBitmapById(pack, std::string("pack")), nullptr);
    auto font = loader.getFontById(pack, std::string("loaded"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, "DejaVu Sans");
    // Asking for a font without a name gives an empty result and, unlike a missing named asset,
    // adds nothing to the log.
    std::size_t before = logCount();
    EXPECT_FALSE(loader.getFontById(pack));
    EXPECT_EQ(logCount(), before);
    auto own = loader.getBitmapById(png);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->bitmapData()->getPixel32(5, 2), 0xFFCEDE00u);
    // The result has one slot per requested name, in the same order, so a name that isn't found
    // leaves an empty slot and doesn't shift the later ones.
    auto assets = loader.getAssetVectorById(pack, {"A_Logo", "missing", " "});
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_TRUE(assets[0].has_value());
    EXPECT_FALSE(assets[1].has_value());
    EXPECT_TRUE(logged("Q3VX_ItemLoader::getDefinition", "missing is not defined in pack.json"));
    EXPECT_TRUE(logged("Q3VX_ItemLoader::getAsset", "The file pack.json has no class named missing"));
    EXPECT_TRUE(logged("Q3VX_ItemLoader::getAsset", "The file pack.json has no invalid named  "));
    // Deleting the content returns the item to NONE; it can load again.
    loader.deleteItemContentByVector({pack});
    EXPECT_EQ(loader.getStatusById(pack), S::NONE);
    EXPECT_EQ(loader.getBytesLoadedById(pack), 0);
    loader.loadResources({pack});
    // Waits on the status, since notices already holds the two entries of the first load and would
    // end the wait at once.
    ASSERT_TRUE(drainUntil([&] { return loader.getStatusById(pack) == S::COMPLETE; }));
}

// A package item whose file appears just before its third attempt.
struct LateFileItem : Q3VX_ItemLoader {
    LateFileItem(std::string path, std::function<void()> beforeThird)
        : Q3VX_ItemLoader(std::move(path)), _beforeThird(std::move(beforeThird)) {}
    void startDownload() override {
        // The count already includes the attempt about to start, so 3 means that two attempts have
        // failed.
        if (_tries == 3)
            _beforeThird();
        // The callback has to run before this call, so that the file exists by the time the base
        // class begins the third attempt.
        Q3VX_ItemLoader::startDownload();
    }
    std::function<void()> _beforeThird;
};

// Attempts one and two find no file and each log a file error; the third finds it. The first
// notice already carries the final result, so the failed attempts in between send none.
TEST_F(LoaderTest, LocalFailuresAreRetriedAndTheThirdTryMaySucceed) {
    const auto id =
        add(std::make_shared<LateFileItem>("late.json", [this] { writeFile("late.json", smallPackage()); }));
    loader.loadResources({id});
    ASSERT_TRUE(drainUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(loader.getStatusById(id), S::COMPLETE);
    EXPECT_EQ(fileErrors("late.json"), 2u);
}

TEST_F(LoaderTest, SoundAndTextItemsHoldWhatTheirFilesHold) {
    // The explicit length of 12 is needed because of the four zero bytes; without it the string
    // would end after "RIFF" and hold 4 bytes.
    writeFile("beep.wav", std::string("RIFF\0\0\0\0WAVE", 12));
    writeFile("text.txt", "línea");
    const auto sound = add(std::make_shared<Q3VX_SoundLoader>("beep.wav"));
    const auto text = add(std::make_shared<Q3VX_TextLoader>("text.txt"));
    loader.loadResources({sound, text});
    ASSERT_TRUE(drainUntil([&] { return notices.size() == 2; }));
    auto beep = loader.getSoundById(sound);
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->bytes().size(), 12u);
    // A sound item holds a single sound, so the name is ignored and the same object comes back.
    EXPECT_EQ(loader.getSoundById(sound, std::string("any")), beep);
    EXPECT_EQ(loader.getTextById(text), "línea");
    // Each getter answers only for its own kind of item: the wrong kind gives null or an empty
    // optional, even though both items are complete.
    EXPECT_EQ(loader.getSoundById(text), nullptr);
    EXPECT_EQ(loader.getTextById(sound), std::nullopt);
    EXPECT_TRUE(logged("Q3VX_Loader::getTextById",
                       "Text ID " + std::to_string(sound) + " must be loaded with a Q3VX_TextLoader"));
    // Deleting: the sound goes, the text stays.
    loader.deleteItemContentByVector({sound, text});
    EXPECT_EQ(loader.getStatusById(sound), S::NONE);
    EXPECT_EQ(loader.getTextById(text), "línea");
}

}  // namespace
