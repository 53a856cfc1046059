/*
 * Runs the save commands show, export and import of the real executable on a temporary profile,
 * and checks exit code, output and log against what the profile's store holds afterwards. Most
 * tests first plant a record straight through SettingsStore, then start the command as a separate
 * process, then read the store again. Test and command therefore meet only in the files on disk,
 * and the test must not keep a store open while a command runs. Records are compared as exact
 * text, so member order and spacing count.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/SettingsStore.h"
#include "tests/support/TestSupport.h"

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a comparison
// with a record fails instead of throwing.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the real executable with `args`, its output and its log apart.
Outcome nightrun(const test::TempDir&, const std::vector<std::string>& args) {
    const test::BinaryRun r = test::runGame(NR_NIGHTRUN_BIN, args, true);
    return {r.exitCode, r.output, r.errors};
}

/// A profile folder and the command line on it.
struct SaveCommand : ::testing::Test {
    test::TempDir dir;
    // Built from dir, which must stay declared before it. The folder itself is not made here, so
    // the first command or store() call meets a path that does not exist yet.
    std::string data = (dir.path() / "data").string();

    // An empty file name adds no argument, which is how show is called.
    Outcome save(const std::string& command, const std::string& file = {}) {
        std::vector<std::string> args = {"save", command};
        if (!file.empty()) args.push_back(file);
        args.insert(args.end(), {"--data-dir", data});
        return nightrun(dir, args);
    }
    // Opens a new connection at each call. Used as a temporary it closes at the end of the
    // statement, so it neither blocks the command that follows nor shows an old state.
    std::unique_ptr<engine::SettingsStore> store() {
        return engine::SettingsStore::openProfile(data).valueOr(nullptr);
    }
    std::string stored() { return store()->getString("keloConfig"); }
    std::string file(const std::string& name, const std::string& text) {
        return dir.write(name, text).string();
    }
};

const std::string kFresh =
    R"({"GameData":{"Money":0},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":false})";
// Every member differs from kFresh, so a lost one shows. The maps are out of order (0, 50, 4) to
// reveal any sorting, and levels 9 and 0 are the two ends of the allowed range.
const std::string kPlayed =
    R"({"GameData":{"Money":12},"MapData":{"Owners":[{"Id":0,"PlayId":9},{"Id":50,"PlayId":3},)"
    R"({"Id":4,"PlayId":0}]},"IsRemoveAds":true,"IsFirst":true})";

TEST_F(SaveCommand, ShowOnAnEmptyProfilePrintsTheFreshRecordAndStoresNothing) {
    // The data folder option has to work both after the command and before it.
    for (const auto& args : {std::vector<std::string>{"save", "show", "--data-dir", data},
                             std::vector<std::string>{"--data-dir", data, "save", "show"}}) {
        const Outcome r = nightrun(dir, args);
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out, kFresh + "\n");
        EXPECT_TRUE(store()->keys().empty());
    }
}

TEST_F(SaveCommand, ExportThenImportGivesBackTheSameRecord) {
    store()->setString("keloConfig", kPlayed);
    const std::string exported = (dir.path() / "out.json").string();
    Outcome r = save("export", exported);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(readFile(exported), kPlayed + "\n");

    // Without this, an import that did nothing would still find the old record and pass.
    store()->deleteAll();
    r = save("import", exported);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(stored(), kPlayed);
    EXPECT_EQ(save("show").out, kPlayed + "\n");

    // Any layout and member order is stored in the record's own compact form.
    const std::string pretty =
        file("pretty.json",
             "{\n  \"IsFirst\": true,\n  \"MapData\": {\"Owners\": [{\"PlayId\": 2, \"Id\": 1}]},\n"
             "  \"GameData\": {\"Money\": 7}\n}\n");
    // The file leaves out IsRemoveAds, which is stored as false, and its PlayId comes before Id,
    // which the stored form turns round.
    ASSERT_EQ(save("import", pretty).exit, 0);
    EXPECT_EQ(
        stored(),
        R"({"GameData":{"Money":7},"MapData":{"Owners":[{"Id":1,"PlayId":2}]},"IsRemoveAds":false,"IsFirst":true})");
}

TEST_F(SaveCommand, ImportRefusesAnythingButAValidRecord) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each text breaks one rule, and the message must name the place. 4294967296 is 2 to the power
    // 32, which would become 0 if it were simply cut to 32 bits. Owners are counted from 0, so for
    // the maps 0, 4, 0 the error names Owners[2], the repeat and not the first entry.
    const Case cases[] = {
        {"empty", "", "not valid JSON"},
        {"truncated", R"({"GameData":{"Money":)", "not valid JSON"},
        {"a number beyond a double", R"({"GameData":{"Money":1e400}})", "not valid JSON"},
        {"owners nested 200,000 deep",
         R"({"MapData":{"Owners":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}}",
         "nested deeper than"},
        {"no member of a record", R"({"Money":12,"Owners":[]})", "holds none of"},
        {"an empty object", "{}", "holds none of"},
        {"a list", "[]", "the record must be a JSON object"},
        {"money as text", R"({"GameData":{"Money":"7"}})", "GameData.Money must be a whole number"},
        {"money too large", R"({"GameData":{"Money":4294967296}})",
         "GameData.Money must be a 32-bit whole number"},
        {"negative money", R"({"GameData":{"Money":-1}})", "GameData.Money is -1"},
        {"unknown map", R"({"MapData":{"Owners":[{"Id":0},{"Id":7}]}})",
         "MapData.Owners[1].Id 7 is not a map"},
        {"level too high", R"({"MapData":{"Owners":[{"Id":50,"PlayId":10}]}})",
         "MapData.Owners[0].PlayId 10"},
        {"level below 0", R"({"MapData":{"Owners":[{"Id":1,"PlayId":-1}]}})", "MapData.Owners[0].PlayId -1"},
        {"unlocked twice", R"({"MapData":{"Owners":[{"Id":0},{"Id":4},{"Id":0,"PlayId":2}]}})",
         "MapData.Owners[2].Id 0 is unlocked twice"},
        {"flag as text", R"({"IsFirst":"yes"})", "IsFirst must be true or false"},
    };
    // A good record is in place first, so an import that cleared or partly replaced it before
    // refusing would be noticed.
    store()->setString("keloConfig", kPlayed);
    for (const Case& c : cases) {
        const Outcome r = save("import", file("in.json", c.text));
        EXPECT_NE(r.exit, 0) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(stored(), kPlayed) << c.name;
    }
    const Outcome missing = save("import", (dir.path() / "nowhere.json").string());
    EXPECT_NE(missing.exit, 0);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

    // Neither would end well: a folder reads as nothing, and a FIFO waits for a writer for ever.
    const auto folder = dir.path() / "folder.json";
    std::filesystem::create_directory(folder);
    const auto fifo = dir.path() / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& special : {folder, fifo}) {
        const Outcome r = save("import", special.string());
        EXPECT_NE(r.exit, 0) << special;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
    EXPECT_EQ(stored(), kPlayed);
    // The exact key list also shows that no refused import set a copy aside under another key.
    EXPECT_EQ(store()->keys(), std::vector<std::string>{"keloConfig"});
}

TEST_F(SaveCommand, ShowGivesTheRecordAsTheGameLoadsItAndWritesNothing) {
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    // The first text cannot be loaded at all, so the fresh record is shown. The second is mended
    // entry by entry: money -3 becomes 0, the unknown map 7 is dropped, level 12 comes down to 9,
    // and the absent IsRemoveAds is shown as false.
    const Case cases[] = {
        {"nested 200,000 deep", R"({"MapData":{"Owners":)" + std::string(200'000, '[') + "}}", kFresh},
        {"mended",
         R"({"GameData":{"Money":-3},"MapData":{"Owners":[{"Id":7},{"Id":1,"PlayId":12}]},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":1,"PlayId":9}]},"IsRemoveAds":false,"IsFirst":true})"},
    };
    for (const Case& c : cases) {
        store()->setString("keloConfig", c.stored);
        const Outcome r = save("show");
        EXPECT_EQ(r.exit, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.shown + "\n") << c.name;
        // The mending is for the output only; the stored text keeps its -3 and its map 7.
        EXPECT_EQ(stored(), c.stored) << c.name;
        EXPECT_FALSE(store()->hasKey("keloConfig_corrupt")) << c.name;
    }
}

TEST_F(SaveCommand, AProfileInUseIsRefusedAndLeftAlone) {
    // Also creates the database and its prefs table, which the raw connection below writes to.
    store()->setString("keloConfig", kPlayed);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((std::filesystem::path(data) / "player.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; INSERT INTO prefs(key, int_value) VALUES('x', 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    const Outcome r = save("import", file("in.json", kFresh));
    const Outcome game = nightrun(dir, {"--headless", "--frames", "1", "--data-dir", data});
    // Releases the lock, without which stored() below could not read the record.
    sqlite3_close(other);
    EXPECT_NE(r.exit, 0);
    EXPECT_NE(r.err.find("is in use"), std::string::npos) << r.err;
    EXPECT_NE(game.exit, 0) << "the game does not start on a profile in use";
    EXPECT_NE(game.err.find("is in use"), std::string::npos) << game.err;
    EXPECT_EQ(stored(), kPlayed);
    // A locked database must not be taken for a damaged one, so no file may have been put aside as
    // corrupt.
    for (const auto& e : std::filesystem::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

TEST_F(SaveCommand, AnUnreadableStoredRecordIsShownFreshNotExportedAndKeptAsideOnImport) {
    // Cut off after a member name, so it does not parse although the money in it is still legible.
    const std::string damaged = R"({"GameData":{"Money":12},"MapData":)";
    store()->setString("keloConfig", damaged);
    const Outcome shown = save("show");
    EXPECT_EQ(shown.exit, 0);
    EXPECT_EQ(shown.out, kFresh + "\n");
    EXPECT_NE(shown.err.find("cannot be read"), std::string::npos) << shown.err;

    const std::string exported = (dir.path() / "out.json").string();
    const Outcome refused = save("export", exported);
    EXPECT_NE(refused.exit, 0);
    // An export of the fresh record here would look like a good backup while holding none of the
    // player's progress.
    EXPECT_FALSE(std::filesystem::exists(exported));
    EXPECT_EQ(stored(), damaged) << "show and export write nothing";

    // Import is the command that replaces the damaged text, so the old bytes have to survive under
    // the second key.
    ASSERT_EQ(save("import", file("in.json", kPlayed)).exit, 0);
    EXPECT_EQ(stored(), kPlayed);
    EXPECT_EQ(store()->getString("keloConfig_corrupt"), damaged);
}

}  // namespace
