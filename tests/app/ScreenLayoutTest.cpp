// The bottom banner ad sits over the game, centred at the bottom of the reference screen: nothing
// a player must tap may lie under it, in the menu or in a run of either mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

TEST(ScreenLayout, NoButtonLiesUnderTheBottomBanner) {
    // The banner's card on the 1920 x 1080 reference screen: 728 x 90, centred at the bottom.
    constexpr float kLeft = (1920 - 728) / 2.0f, kRight = kLeft + 728, kTop = 1080 - 90;
    for (const char* start :
         {"--seconds 8", "--map 0 --play 0 --frames 60", "--map 50 --play 0 --frames 60"}) {
        SCOPED_TRACE(start);
        test::TempDir dir;
        const auto run = test::runGame(
            NR_NIGHTRUN_BIN,
            std::string("--headless --dump-ui ") + start + " --data-dir " + dir.path().string(), true);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const auto ui = nlohmann::json::parse(run.output, nullptr, false);
        ASSERT_FALSE(ui.is_discarded()) << run.output.substr(0, 300);
        int buttons = 0;
        for (const auto& n : ui["nodes"]) {
            if (!n.value("visible", false) || n.value("name", "").rfind("Button", 0) != 0) continue;
            ++buttons;
            const auto& r = n["rect"];
            const float x = r[0], y = r[1], w = r[2], h = r[3];
            EXPECT_FALSE(x < kRight && x + w > kLeft && y + h > kTop)
                << n["path"].get<std::string>() << " reaches under the banner: " << r.dump();
        }
        EXPECT_GT(buttons, 2) << "the screen was not the one meant";
    }
}

}  // namespace
