// The menu tells the player when progress is not being saved, and only then.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

/// Whether the menu shows the notice, with the profile in `dataDir`.
std::optional<bool> noticeShown(const std::string& dataDir, std::string& output) {
    const test::BinaryRun r = test::runBinary(
        NR_NIGHTRUN_BIN,
        {"--headless", "--scene", "MenuScene", "--frames", "3", "--dump-ui", "--data-dir", dataDir}, true);
    output = r.errors;
    if (r.exitCode != 0) return std::nullopt;
    const nlohmann::json dump = nlohmann::json::parse(r.output, nullptr, false);
    if (dump.is_discarded()) return std::nullopt;
    for (const auto& n : dump["nodes"])
        if (n.value("text", "") == "PROGRESS IS NOT BEING SAVED") return n.value("visible", true);
    return std::nullopt;
}

TEST(SaveNotice, ShownOnlyWhileTheStoreCannotWriteItsFile) {
    test::TempDir dir;
    std::string errors;
    EXPECT_EQ(noticeShown((dir.path() / "data").string(), errors), false) << errors;
    // A data folder that cannot be made: below a plain file (root can write anywhere else).
    const auto blocker = dir.write("plain", "a file, not a folder");
    EXPECT_EQ(noticeShown((blocker / "data").string(), errors), true) << errors;
    EXPECT_NE(errors.find("progress is not being saved"), std::string::npos) << errors;
}

// The commands that change the store say they could not, instead of changing only memory.
TEST(SaveNotice, CommandsThatChangeTheStoreFailWhileItCannotWrite) {
    test::TempDir dir;
    const auto blocker = dir.write("plain", "a file, not a folder");
    const std::string data = (blocker / "data").string();
    const auto record = dir.write("in.json", R"({"GameData":{"Money":3}})");
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {{"prefs", "set", "music", "1"}, 1},
        {{"prefs", "clear"}, 1},
        {{"save", "import", record.string()}, 1},
        {{"prefs", "list"}, 0},
        {{"save", "show"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        const test::BinaryRun r = test::runGame(NR_NIGHTRUN_BIN, args, true);
        EXPECT_EQ(r.exitCode, c.exit) << c.args[0] << " " << c.args[1] << ": " << r.errors;
        if (c.exit != 0) {
            EXPECT_NE(r.errors.find("cannot be written"), std::string::npos) << r.errors;
        }
    }
}

}  // namespace
