/*
 * Checks the printed UI layout by running the game binary headless on a small scene written to a
 * temporary resource root. The output is parsed as JSON and the nodes are compared with positions
 * and text sizes worked out by hand for a 1280x720 screen. A second run with a malformed screen
 * size must exit with an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

/// Runs the game binary and returns what it printed on its standard output, and its exit code.
std::pair<std::string, int> run(const std::string& args) {
    const test::BinaryRun r = test::runGame(NR_NIGHTRUN_BIN, args, true);
    return {r.output, r.exitCode};
}

TEST(UiTools, DumpUiPrintsTheTreeLaidOutOnTheAskedScreen) {
    test::TempDir dir;
    dir.write("scenes/Hud.json",
              R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "position": [-30, -30, 0], "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [120, 120]},
          {"type": "Image"}, {"type": "Button"}]},
        {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "00:00"}]}]}]})");
    std::filesystem::create_directories(dir.path() / "fonts");
    // The temporary directory replaces the usual resource root, so the font the text is measured
    // with has to be put there too.
    std::filesystem::copy_file(test::fontPath(), dir.path() / "fonts/DejaVuSans-Bold.ttf");
    std::string common = "--headless --frames 2 --scene Hud --resources " + dir.path().string() +
                         " --data-dir " + (dir.path() / "data").string();
    auto [out, code] = run(common + " --dump-ui --screen 1280x720");
    ASSERT_EQ(code, 0) << out;
    // With exceptions off, bad JSON gives a discarded value, and the assertion below can then show
    // the raw output.
    nlohmann::json dump = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << out;
    EXPECT_EQ(dump["screen"], nlohmann::json({1280, 720}));
    // Without these flags a dump lacking either node would skip its checks and pass.
    bool pauseSeen = false, timerSeen = false;
    for (const auto& n : dump["nodes"]) {
        if (n["name"] == "Pause") {
            pauseSeen = true;
            // Reference units shrink by 2/3 here: size 120 becomes 80 and the inset of 30 becomes
            // 20. The right edge is at 1280 - 20 = 1260, so the left is at 1180; y counts from the
            // top.
            EXPECT_EQ(n["rect"], nlohmann::json({1180, 20, 80, 80}));
            EXPECT_TRUE(n.contains("button"));
        }
        if (n["name"] == "Timer") {
            timerSeen = true;
            EXPECT_EQ(n["text"], "00:00");
            // Measured as drawn: 36 units of the reference screen are 24 pixels on this one.
            ASSERT_TRUE(n.contains("textSize")) << n.dump();
            // Advances per unit of font size: (2.784 + 0.399) * 24 is about 76.4 pixels.
            EXPECT_NEAR(n["textSize"][0].get<float>(), (4 * 0.696f + 0.399f) * 24, 2.0f)
                << "four digits and a colon";
            EXPECT_NEAR(n["textSize"][1].get<float>(), 1.164f * 24, 1.0f) << "ascent to descent";
        }
    }
    EXPECT_TRUE(pauseSeen && timerSeen) << out;

    EXPECT_NE(run(common + " --dump-ui --screen 1280by720").second, 0)
        << "a malformed screen size is refused";
}

}  // namespace
