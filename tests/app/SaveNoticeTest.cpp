// The menu tells the player when progress is not being saved, and only then.
#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
