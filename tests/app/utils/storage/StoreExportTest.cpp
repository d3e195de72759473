#include "app/utils/storage/StoreExport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/utils/storage/LocalStorage.h"
#include "app/utils/storage/StoreImport.h"
#include "app/utils/storage/TempStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StoreExportTest : public ::testing::Test {
protected:
    // A store as a user would leave it, with texts that need quoting in CSV.
    void fillStore() {
        LocalStorage& storage = LocalStorage::getInstance();
        storage.setSerie(30, 45, "2026-03-01");
        storage.setSerie(12, 20, "2026-03-02");
        storage.setPeso(81.9, "2026-03-01");
        // The quotes, comma and line break in this text each force quoting in CSV.
        storage.setPeso(80, "dia \"uno\", luego\notro");
        storage.setBasicData(81.5, "ana@example.com", "2026-03-01");
        storage.setPesoActual(80.5);
        LocalStorage::resetInstance();  // the app has ended: the file is free
    }

    TempStore _temp;
    // Built from _temp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path _out = _temp.dir() / "export";
};

TEST_F(StoreExportTest, CsvHasAHeaderAndOneQuotedLinePerRecordAndLeavesTheStoreAsItWas) {
    fillStore();
    // The snapshot is taken once the app has let go of the store, so any later difference comes
    // from the export.
    auto before = _temp.files();

    auto result = StoreExport::exportCsv(_temp.path(), _out.string());
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.written.size(), 2u);
    EXPECT_EQ(TempStore::readFile(_out / "controlSeries.csv"),
              "repeticiones,tiempo,fecha,msFecha\r\n30,45,2026-03-01,0\r\n12,20,2026-03-02,0\r\n");
    // The awkward text is wrapped in quotes and its inner quotes are doubled. Its own line break
    // stays a bare \n, while records end in \r\n. The weight 81.9 was already filed as 81.
    EXPECT_EQ(TempStore::readFile(_out / "controlPeso.csv"),
              "peso,fecha,msFecha\r\n81,2026-03-01,0\r\n80,\"dia \"\"uno\"\", luego\notro\",0\r\n");
    EXPECT_EQ(_temp.files(), before) << "no file of the store is changed or added";
}

TEST_F(StoreExportTest, JsonHoldsEveryKeyAsStored) {
    fillStore();
    auto before = _temp.files();
    fs::path file = _out / "tornevik.json";
    auto result = StoreExport::exportJson(_temp.path(), file.string());
    ASSERT_TRUE(result.ok) << result.message;

    json whole = json::parse(TempStore::readFile(file));
    EXPECT_EQ(whole["controlSeries"][1],
              json::parse(R"({"repeticiones":12,"tiempo":20,"fecha":"2026-03-02","msFecha":0})"));
    EXPECT_EQ(whole["basicData"]["email"], "ana@example.com");
    EXPECT_EQ(whole["pesoActual"], 80.5);
    // fillStore never sets the flags; they are there because the first opening of a store writes
    // them.
    EXPECT_EQ(whole["logros"], json(std::vector<bool>(10, false)));
    EXPECT_EQ(whole["tornevikExport"], 1);
    EXPECT_EQ(whole.size(), 6u);  // the four written keys, the flags of the first run, the version
    EXPECT_EQ(_temp.files(), before);
}

// A store in a place the user may only read, such as a backup on a read-only disk, exports without
// a file being made or changed beside it.
TEST_F(StoreExportTest, AHealthyStoreInAReadOnlyPlaceExportsAndNothingIsAddedBesideIt) {
    fillStore();
    fs::path out = fs::temp_directory_path() / ("tornevik-out-" + std::to_string(getpid()));
    fs::create_directories(out);
    fs::permissions(out, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(_temp.dir())) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    fs::permissions(_temp.dir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    auto before = _temp.files();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As root, permissions would not hold: the export runs as a user without special rights.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        auto result = StoreExport::exportJson(_temp.path(), (out / "copia.json").string());
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
        }
        _exit(result.ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(_temp.dir(), fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        fs::remove_all(out);
        GTEST_SKIP() << "the test cannot drop its privileges here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(json::parse(TempStore::readFile(out / "copia.json"))["controlSeries"].size(), 2u);
    EXPECT_EQ(_temp.files(), before) << "no file of the store is changed or added";
    fs::remove_all(out);
}

// An export is written only when an import can read it back.
TEST_F(StoreExportTest, AnExportLargerThanAnImportReadsIsNotWritten) {
    LocalStorage::getInstance().setLoginMethod(std::string(StoreImport::MAX_FILE_BYTES, 'x'));
    LocalStorage::resetInstance();
    fs::path file = _out / "grande.json";
    auto result = StoreExport::exportJson(_temp.path(), file.string());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.refused);
    EXPECT_NE(result.message.find("more than an import reads back (50 MB)"), std::string::npos)
        << result.message;
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoreExportTest, AnEmptyStoreGivesHeadersOnly) {
    // Opening and closing the app once is enough to make a valid store with no series or
    // weigh-ins.
    LocalStorage::getInstance();
    LocalStorage::resetInstance();
    ASSERT_TRUE(StoreExport::exportCsv(_temp.path(), _out.string()).ok);
    EXPECT_EQ(TempStore::readFile(_out / "controlSeries.csv"), "repeticiones,tiempo,fecha,msFecha\r\n");
    EXPECT_EQ(TempStore::readFile(_out / "controlPeso.csv"), "peso,fecha,msFecha\r\n");
}

TEST_F(StoreExportTest, RefusesWithoutWritingWhenTheStoreCannotBeRead) {
    // No store at all: nothing is made, not even an empty store.
    auto missing = StoreExport::exportCsv(_temp.path(), _out.string());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.refused);
    EXPECT_NE(missing.message.find("no store"), std::string::npos) << missing.message;
    EXPECT_FALSE(fs::exists(_temp.path()));
    // Even the output folder is not made when there is nothing to export.
    EXPECT_FALSE(fs::exists(_out));

    // A store held by a running app.
    LocalStorage::getInstance().saveDia();
    // The instance used just above is still alive and holds the store, which is what makes this
    // attempt fail until it is reset.
    auto busy = StoreExport::exportJson(_temp.path(), (_out / "x.json").string());
    EXPECT_FALSE(busy.ok);
    EXPECT_FALSE(busy.refused);
    EXPECT_NE(busy.message.find("in use"), std::string::npos) << busy.message;
    EXPECT_FALSE(fs::exists(_out / "x.json"));
    LocalStorage::resetInstance();

    // Paths that are no store of ours are refused as a usage error, as the app refuses them.
    fs::path other = _temp.dir() / "other.db";
    std::ofstream(other) << "not a database";
    fs::path foreign = _temp.dir() / "foreign.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    // This is a sound SQLite database with someone else's table in it, so it opens normally and
    // can be told apart only by its contents.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const struct {
        fs::path store;
        const char* says;
    } refusals[] = {
        {other, "not a readable store"},
        {foreign, "not a Tornevik store"},
        {_temp.dir(), "is a folder"},
        {"/dev/null", "is a device"},
    };
    // One output name serves all the rows, so its absence is checked after each refusal.
    for (const auto& refusal : refusals) {
        auto result = StoreExport::exportJson(refusal.store.string(), (_out / "y.json").string());
        EXPECT_FALSE(result.ok) << refusal.store;
        EXPECT_TRUE(result.refused) << refusal.store;
        EXPECT_NE(result.message.find(refusal.says), std::string::npos) << result.message;
        EXPECT_FALSE(fs::exists(_out / "y.json"));
    }
}

// What is left of a store whose making was cut short is named as such, not as another kind of file.
TEST_F(StoreExportTest, AStoreCutShortWhileBeingMadeIsReportedAsSuch) {
    fs::create_directories(_temp.dir());
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // with a length of zero.
    std::ofstream(_temp.path()).flush();  // the file SQLite makes first, before any page is written
    auto result = StoreExport::exportJson(_temp.path(), (_out / "x.json").string());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.refused);
    EXPECT_NE(result.message.find("never completed"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(_out / "x.json"));
}

TEST_F(StoreExportTest, FilesAreOwnerOnlyAndNoLinkPipeOrDeviceIsWrittenThrough) {
    fillStore();
    fs::create_directories(_out);
    const fs::path victim = _temp.dir() / "victim.txt";
    std::ofstream(victim) << "the user's own file";
    fs::create_symlink(victim, _out / "link.json");
    ASSERT_EQ(mkfifo((_out / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(_out / "folder.json");
    for (const std::string& target : {(_out / "link.json").string(), (_out / "pipe.json").string(),
                                      (_out / "folder.json").string(), std::string("/dev/null")}) {
        auto result = StoreExport::exportJson(_temp.path(), target);
        EXPECT_FALSE(result.ok) << target;
        EXPECT_TRUE(result.refused) << target;
        EXPECT_NE(result.message.find(target), std::string::npos) << result.message;
    }
    EXPECT_EQ(TempStore::readFile(victim), "the user's own file");
    EXPECT_TRUE(fs::is_symlink(_out / "link.json"));
    EXPECT_TRUE(fs::is_fifo(_out / "pipe.json"));
    // A CSV folder whose second file would be a link: nothing at all is written.
    fs::create_directories(_out / "csv");
    fs::create_symlink(victim, _out / "csv" / StoreExport::PESO_FILE);
    EXPECT_TRUE(StoreExport::exportCsv(_temp.path(), (_out / "csv").string()).refused);
    EXPECT_FALSE(fs::exists(_out / "csv" / StoreExport::SERIES_FILE));
    // A CSV folder that is a file or a device is a wrong target too, refused as a usage error.
    for (const std::string& target : {victim.string(), std::string("/dev/null")}) {
        auto result = StoreExport::exportCsv(_temp.path(), target);
        EXPECT_TRUE(result.refused) << target;
        EXPECT_NE(result.message.find("not a folder"), std::string::npos) << result.message;
    }
    EXPECT_EQ(TempStore::readFile(victim), "the user's own file");

    // New files and replaced ones alike are for the owner alone, whatever the umask.
    std::ofstream(_out / "open.json") << "old";
    fs::permissions(_out / "open.json", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    mode_t umaskBefore = umask(0);
    for (const char* name : {"new.json", "open.json"}) {
        ASSERT_TRUE(StoreExport::exportJson(_temp.path(), (_out / name).string()).ok) << name;
        EXPECT_EQ(fs::status(_out / name).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
    ASSERT_TRUE(StoreExport::exportCsv(_temp.path(), (_out / "new-csv").string()).ok);
    EXPECT_EQ(fs::status(_out / "new-csv" / StoreExport::SERIES_FILE).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    umask(umaskBefore);
    for (const auto& entry : fs::directory_iterator(_out)) {
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

// The store file is plain SQLite, readable by the sqlite3 tool once the app has closed it.
TEST_F(StoreExportTest, TheSqliteToolReadsTheStore) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    }
    fillStore();
    std::string command =
        "sqlite3 '" + _temp.path() + "' \"SELECT repeticiones FROM series ORDER BY id LIMIT 1\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
    pclose(pipe);
    EXPECT_STREQ(line, "30\n");
}

}  // namespace
