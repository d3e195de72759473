/*
 * Checks how StoreImport::importJson turns an export file back into a store, and what it leaves
 * alone when it cannot. Tests that need data fill a store through the LocalStorage singleton,
 * reset it to release the file, export it with StoreExport and import the result or a spoilt file.
 * Results are judged by status, exit code and message text, and by exporting again or comparing
 * the store's files with an earlier snapshot. The reset has to come before an export or import,
 * because an open singleton makes the store count as in use.
 */
#include "app/utils/storage/StoreImport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/StoreExport.h"
#include "app/utils/storage/TempStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Replaces any earlier content, so a test can reuse one file name. Binary mode keeps line breaks
// and zero bytes as given, and the temporary stream closes at the end of its statement, so the
// file is complete before an import opens it.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class StoreImportTest : public ::testing::Test {
protected:
    // A store as a user would leave it: every key the app keeps, texts that need escaping.
    void fillStore() {
        LocalStorage& storage = LocalStorage::getInstance();
        storage.setSerie(30, 45, "2026-03-01");
        // The largest 32-bit value, so that adding the 30 of the series before it would overflow a
        // plain int total.
        storage.setSerie(2147483647, 0, "dia \"uno\"\n");
        storage.setPeso(81.9, "2026-03-01");
        storage.setBasicData(81.5, "ana@example.com", "2026-03-01");
        storage.setPesoActual(80.25);
        storage.setPesoIdeal(-1);
        storage.setSubirBajar("b");
        storage.setLoginMethod("email");
        storage.saveDia();
        storage.saveStartRutina();
        std::vector<bool> flags(10, false);
        // One flag set among ten, at an index the round trip test reads back, so that a shifted or
        // defaulted list would show.
        flags[3] = true;
        storage.saveLogros(flags);
        // Closes the store file; until then an export or import of it would report it as in use.
        LocalStorage::resetInstance();
    }

    // Gives the store's content as export text, for comparing two states. A failed export is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    std::string exportOf(const std::string& store) {
        // The counter gives each export a name of its own, and the name does not start with
        // "tornevik.db", so TempStore::files() leaves these exports out of its snapshots.
        fs::path file = _temp.dir() / ("export-" + std::to_string(_exports++) + ".json");
        auto result = StoreExport::exportJson(store, file.string());
        EXPECT_TRUE(result.ok) << result.message;
        return TempStore::readFile(file);
    }

    // A second store, in a folder of its own.
    std::string freshStore() {
        // Makes the folder but no database: the import has to create the store itself.
        fs::create_directories(_temp.dir() / "fresh");
        return (_temp.dir() / "fresh" / "tornevik.db").string();
    }

    // Built anew with the fixture for each test; its destructor resets the singleton before
    // deleting the folder, also when a test has pointed LocalStorage at the fresh store.
    TempStore _temp;
    int _exports = 0;
};

TEST_F(StoreImportTest, AnExportImportedIntoAFreshStoreExportsToTheSameFile) {
    fillStore();
    std::string first = exportOf(_temp.path());
    fs::path file = _temp.dir() / "backup.json";
    writeFile(file, first);

    std::string fresh = freshStore();
    auto result = StoreImport::importJson(file.string(), fresh, false);
    ASSERT_EQ(result.status, StoreImport::Status::IMPORTED) << result.message;
    EXPECT_EQ(result.exitCode(), 0);
    // Compared as text, not as parsed JSON, so key order, number form and layout have to match as
    // well.
    EXPECT_EQ(exportOf(fresh), first);

    // And the app reads it as the original.
    LocalStorage::useStorePath(fresh);
    LocalStorage& storage = LocalStorage::getInstance();
    // 30 + 2147483647 would be 2147483677, which is 30 past the limit.
    EXPECT_EQ(storage.cantRepeticiones(), 2147483647) << "the total saturates at the 32-bit limit";
    auto series = storage.historialSeries(2, 0);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series.at(0).fecha, "dia \"uno\"\n") << "a text sorts after every date";
    EXPECT_EQ(series.at(0).repeticiones, 2147483647);
    EXPECT_EQ(storage.getPesoActual(), 80.25);
    EXPECT_TRUE(storage.getLogros()[3]);
}

TEST_F(StoreImportTest, AnExportWithoutAFormatVersionStillImports) {
    fillStore();
    json older = json::parse(exportOf(_temp.path()));
    // A missing version is accepted, whereas a version of 0 or one given as a text is refused in
    // the table of bad files below.
    older.erase(StoreExport::FORMAT_KEY);
    fs::path file = _temp.dir() / "older.json";
    writeFile(file, older.dump(2));

    std::string fresh = freshStore();
    auto result = StoreImport::importJson(file.string(), fresh, false);
    ASSERT_EQ(result.status, StoreImport::Status::IMPORTED) << result.message;
    // Compared with a new export of the source store, not with older.json, because the export
    // writes the version key again.
    EXPECT_EQ(exportOf(fresh), exportOf(_temp.path()));
}

TEST_F(StoreImportTest, AStoreHoldingDataIsReplacedOnlyWhenAsked) {
    fs::path file = _temp.dir() / "small.json";
    writeFile(file, R"({"tornevikExport": 1, "registroDias": 7})");
    fillStore();
    auto before = _temp.files();

    auto refused = StoreImport::importJson(file.string(), _temp.path(), false);
    EXPECT_EQ(refused.status, StoreImport::Status::STORE_HOLDS_DATA);
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_NE(refused.message.find("--replace"), std::string::npos) << refused.message;
    // fillStore() saved one day, so 1 means the old data stayed; 7 would mean the refused file had
    // been written.
    EXPECT_EQ(json::parse(exportOf(_temp.path()))["registroDias"], 1);

    auto replaced = StoreImport::importJson(file.string(), _temp.path(), true);
    ASSERT_EQ(replaced.status, StoreImport::Status::IMPORTED) << replaced.message;
    // The old keys are gone: the store holds the file's data alone.
    EXPECT_EQ(json::parse(exportOf(_temp.path())), json::parse(TempStore::readFile(file)));
}

TEST_F(StoreImportTest, AStoreInUseIsLeftAlone) {
    fs::path file = _temp.dir() / "small.json";
    writeFile(file, R"({"registroDias": 7})");
    LocalStorage::getInstance().saveDia();
    // Replacing is asked for here, which shows that it overrides a store holding data but not one
    // that is open.
    auto result = StoreImport::importJson(file.string(), _temp.path(), true);
    EXPECT_EQ(result.status, StoreImport::Status::STORE_FAILED);
    EXPECT_NE(result.message.find("in use"), std::string::npos) << result.message;
    EXPECT_EQ(LocalStorage::getInstance().cantDias(), 1);
}

// A store path that holds no store of ours is refused as a usage error and left as it was.
TEST_F(StoreImportTest, AStorePathThatHoldsNoStoreIsRefused) {
    fs::path file = _temp.dir() / "small.json";
    writeFile(file, R"({"registroDias": 7})");
    fs::path other = _temp.dir() / "notes.txt";
    writeFile(other, "not a database");
    for (const fs::path& store : {_temp.dir(), other}) {
        // With replace set, the refusal can't come from the guard for stores holding data. Exit
        // code 2 sets a wrong path apart from that guard's 1.
        auto result = StoreImport::importJson(file.string(), store.string(), true);
        EXPECT_EQ(result.status, StoreImport::Status::STORE_REFUSED) << result.message;
        EXPECT_EQ(result.exitCode(), 2);
    }
    EXPECT_EQ(TempStore::readFile(other), "not a database");
}

// Every refused file leaves the store's files as they were, even with --replace, and names the
// fault.
TEST_F(StoreImportTest, RefusesAFileThatIsNotAnExportAndLeavesTheStoreAsItWas) {
    fillStore();
    std::string good = exportOf(_temp.path());
    // Well-formed JSON whose outermost value is a list, so it is refused for the same reason as
    // the short "[1, 2]".
    std::string deep = std::string(10000, '[') + std::string(10000, ']');
    std::string deepRecords;
    // Each round opens one more record inside the last; the innermost value 1 and 10,000 closing
    // braces then complete it. The case below places it under basicData.peso, so the depth sits
    // behind a key the import knows.
    for (int i = 0; i < 10000; ++i) {
        deepRecords += "{\"a\": ";
    }
    deepRecords += "1" + std::string(10000, '}');
    struct Case {
        std::string name;
        // A std::string and not a C string, because the binary case holds zero bytes and passes
        // its length, 12; a C string would end at the first zero.
        std::string text;
        std::string named;  // a part of the message
    };
    // Limits are tried one step outside: 2147483648 and -2147483649 for 32-bit numbers, nine and
    // eleven flags around the required ten. The expected texts give the path to the fault with
    // indexes from 0, so logros[4] is the fifth flag.
    const std::vector<Case> cases = {
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12), "not JSON"},
        {"cut off", good.substr(0, good.size() / 2), "before its JSON is complete"},
        {"empty", "", "before its JSON is complete"},
        {"invalid UTF-8 in a text", "{\"loginMethod\": \"\xff\xfe\"}", "not JSON"},
        {"a list, not a record", "[1, 2]", "array"},
        {"nested 10,000 deep", deep, "array"},
        {"nested 10,000 deep in a known key", "{\"basicData\": {\"peso\": " + deepRecords + "}}",
         "basicData.peso must be a single value"},
        {"a list of lists", R"({"controlSeries": [[[1]]]})", "controlSeries[0] must be a record"},
        {"an unknown key", R"({"pesoSoñado": 1})", "pesoSoñado"},
        {"a newer format", R"({"tornevikExport": 2, "registroDias": 1})", "newer"},
        {"a version of no number", R"({"tornevikExport": "1"})", "format version"},
        {"a version 0", R"({"tornevikExport": 0})", "format version"},
        {"a text for a number", R"({"cantRutinas": "3"})", "cantRutinas must be a whole number"},
        {"a fraction for a whole number",
         R"({"controlSeries": [{"repeticiones": 12.5, "tiempo": 1, "fecha": "x", "msFecha": 0}]})",
         "controlSeries[0].repeticiones must be a whole number"},
        {"above the 32-bit range", R"({"controlPeso": [{"peso": 2147483648, "fecha": "x", "msFecha": 0}]})",
         "controlPeso[0].peso is 2147483648, outside"},
        {"below the 32-bit range", R"({"registroDias": -2147483649})",
         "registroDias is -2147483649, outside"},
        {"a huge whole number", R"({"cantRutinas": 123456789012345678901234567890})", "outside"},
        {"a real beyond a double", R"({"pesoActual": 1e400})", "outside the range"},
        {"a null", R"({"pesoIdeal": null})", "pesoIdeal must be a number"},
        {"a record lacking a field", R"({"controlSeries": [{"repeticiones": 1, "tiempo": 1, "fecha": "x"}]})",
         "lacks the field \"msFecha\""},
        {"a record with a field too many",
         R"({"basicData": {"peso": 80, "email": "a@b.c", "fecha": "x", "altura": 180}})", "\"altura\""},
        {"a record that is a number", R"({"controlPeso": [5]})", "controlPeso[0] must be a record"},
        {"nine flags", R"({"logros": [true, false, false, false, false, false, false, false, false]})",
         "logros must be a list of 10"},
        {"eleven flags", R"({"logros": [true, true, true, true, true, true, true, true, true, true, true]})",
         "logros must be a list of 10"},
        {"a list for a single value", R"({"cantRutinas": [1, 2, 3]})", "cantRutinas must be a single value"},
        {"a list in a record's field", R"({"controlPeso": [{"peso": 1, "fecha": [1, 2], "msFecha": 0}]})",
         "controlPeso[0].fecha must be a single value"},
        {"a flag that is a number",
         R"({"logros": [true, false, false, false, 1, false, false, false, false, false]})", "logros[4]"},
    };
    // Taken after the export above, with the store closed; each case is compared with this same
    // snapshot, so a change made by one would still show in the next.
    auto before = _temp.files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = _temp.dir() / "bad.json";
        writeFile(file, c.text);
        // Replace is set so that the file's own fault is what stops the import, not the data
        // already in the store.
        auto result = StoreImport::importJson(file.string(), _temp.path(), true);
        EXPECT_EQ(result.status, StoreImport::Status::BAD_FILE);
        EXPECT_EQ(result.exitCode(), 2);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
        EXPECT_EQ(_temp.files(), before);
    }
}

TEST_F(StoreImportTest, RefusesAFileOverFiftyMegabytesWithoutReadingIt) {
    fs::path file = _temp.dir() / "huge.json";
    writeFile(file, "{}");
    // One byte over the limit.
    fs::resize_file(file, StoreImport::MAX_FILE_BYTES + 1);  // sparse: nothing is written
    auto result = StoreImport::importJson(file.string(), _temp.path(), true);
    EXPECT_EQ(result.status, StoreImport::Status::BAD_FILE);
    EXPECT_NE(result.message.find("larger than an export can be (50 MB)"), std::string::npos)
        << result.message;
    EXPECT_FALSE(fs::exists(_temp.path())) << "no store is made";

    fs::create_directories(_temp.dir() / "folder.json");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // the import has to look at the kind of file before opening it or the test would hang.
    ASSERT_EQ(mkfifo((_temp.dir() / "pipe.json").c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* says;
    } notFiles[] = {
        {_temp.dir() / "none.json", "there is no file"},
        {_temp.dir() / "folder.json", "it is a folder, not a file"},
        {_temp.dir() / "pipe.json", "it is a pipe, not a file"},
        {"/dev/null", "it is a device, not a file"},
    };
    for (const auto& notFile : notFiles) {
        auto result = StoreImport::importJson(notFile.file.string(), _temp.path(), true);
        EXPECT_EQ(result.status, StoreImport::Status::BAD_FILE);
        EXPECT_NE(result.message.find(notFile.says), std::string::npos) << result.message;
        // The message has to name the path as well as the reason.
        EXPECT_NE(result.message.find(notFile.file.string()), std::string::npos) << result.message;
    }
    EXPECT_FALSE(fs::exists(_temp.path())) << "no store is made";
}

}  // namespace
