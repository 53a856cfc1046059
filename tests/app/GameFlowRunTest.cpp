#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

namespace {

struct Process {
    int exit = -1;
    std::string out, err;
};

/// The real executable on the test's profile, its output and log kept apart.
Process nightrun(const test::TempDir& dir, std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir.path() / "data").string());
    const test::BinaryRun r = test::runGame(NR_NIGHTRUN_BIN, args, true);
    return {r.exitCode, r.output, r.errors};
}

/// The scenes the log says were entered, in order.
std::vector<std::string> scenesOf(const std::string& log) {
    std::vector<std::string> scenes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("[scene] ");
        if (at == std::string::npos) continue;
        const std::string rest = line.substr(at + 8);
        scenes.push_back(rest.substr(0, rest.find(' ')));
    }
    return scenes;
}

/// The first object of that name anywhere in a scene dump.
const nlohmann::json* findObject(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (auto it = o.find("children"); it != o.end())
            if (const auto* f = findObject(*it, name)) return f;
    }
    return nullptr;
}

// The whole way round on a fresh profile, headless, by a script of taps and keys at the
// reference screen's positions: the splash, the menu, the first map, the loading screen, the run,
// the pause popup and home again, buying nothing.
TEST(GameFlowRun, SplashMenuAMapPauseAndHomeAgain) {
    test::TempDir dir;
    const auto script = dir.write("flow.txt",
                                  "t5 mouse click left 280 560\n"       // the CITY card
                                  "t9 key Escape tap\n"                 // pause
                                  "t10.5 mouse click left 960 690\n");  // its home button
    const Process r =
        nightrun(dir, {"--headless", "--seconds", "12", "--input-script", script.string(), "--dump-scene"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(scenesOf(r.err), (std::vector<std::string>{"SplashScene", "MenuScene", "LoadingScene",
                                                         "GameScene", "MenuScene"}))
        << r.err;
    const auto dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out.substr(0, 400);
    EXPECT_EQ(dump["scene"], "MenuScene");
    const auto* city = findObject(dump["objects"], "Slot_0");
    ASSERT_TRUE(city);
    const auto* title = findObject((*city)["children"], "Title");
    ASSERT_TRUE(title);
    EXPECT_NE(title->dump().find("\"CITY\""), std::string::npos);
    EXPECT_EQ(findObject((*city)["children"], "Hand")->value("active", true), false)
        << "the hint went with the first start";

    // The next launch finds what this one left: the first map open, no diamonds spent.
    const Process saved = nightrun(dir, {"save", "show"});
    ASSERT_EQ(saved.exit, 0) << saved.err;
    const auto record = nlohmann::json::parse(saved.out);
    EXPECT_EQ(record["GameData"]["Money"], 0);
    EXPECT_EQ(record["MapData"]["Owners"], nlohmann::json::parse(R"([{"Id": 0, "PlayId": 0}])"));
}

struct Shot {
    const char* name;
    std::string script;
    double at;
    int x, y;  ///< a pixel that shows the screen is the one meant
    bool (*looks)(const std::uint8_t* rgba);
};

bool reddish(const std::uint8_t* p) {
    return p[0] > 150 && p[0] > p[1] + 60 && p[0] > p[2] + 60;
}
bool greenish(const std::uint8_t* p) {
    return p[1] > 120 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

// The menu, the settings popup over it, and the pause popup over a run, drawn in a window under
// the offscreen driver at half the reference size, in fixed steps so that the steps and the shot
// fall on the same frames however busy the machine is.
TEST(GameFlowRun, ScreenshotsOfTheMenuTheSettingsAndThePause) {
    const Shot shots[] = {
        {"menu", "", 5.0, 480, 440, reddish},                                  // the Hunter mode button
        {"settings", "t5 mouse click left 48 48\n", 6.0, 683, 220, greenish},  // the music switch, on
        {"pause", "t5 mouse click left 140 280\nt8.5 key Escape tap\n", 9.5, 430, 225, greenish},  // resume
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        test::TempDir dir;
        const std::string png = (dir.path() / (std::string(s.name) + ".png")).string();
        std::vector<std::string> args = {"--size", "960x540", "--fixed-step",      "--screenshot",
                                         png,      "--at",    std::to_string(s.at)};
        if (!s.script.empty()) {
            args.push_back("--input-script");
            args.push_back(dir.write("steps.txt", s.script).string());
        }
        const Process r = nightrun(dir, args);
        ASSERT_EQ(r.exit, 0) << r.err;
        auto loaded = engine::Texture::load(png, {});
        ASSERT_TRUE(loaded) << loaded.error();
        auto image = std::move(loaded.value());
        ASSERT_EQ(image->width(), 960);
        const std::uint8_t* p = &image->pixels()[(static_cast<std::size_t>(s.y) * 960 + s.x) * 4];
        EXPECT_TRUE(s.looks(p)) << "pixel " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

}  // namespace
