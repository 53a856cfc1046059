// A Chase run of the real executable on the first map: a shot at the monster ahead provokes it,
// it catches the player and the lose popup opens; and a window frame of the street at night with
// that monster coming and the HUD over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

namespace {

using nlohmann::json;

bool active(const json* o) {
    return o && o->value("active", true);
}

glm::vec3 vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

struct GameRun {
    test::BinaryRun run;
    json dump;
};

GameRun nightrun(const test::TempDir& dir, const std::string& args) {
    GameRun r;
    r.run = test::runGame(NR_NIGHTRUN_BIN, args + " --data-dir " + (dir.path() / "data").string(), true);
    r.dump = json::parse(r.run.output, nullptr, false);
    return r;
}

// The gun is held from the start and the first monster patrols the street ahead: holding the
// attack key for a second hits it, and it runs the player down.
const char* kShootAhead = "f15 key E down\nf70 key E up\n";

TEST(ChaseRun, AProvokedMonsterCatchesThePlayerAndTheLosePopupOpens) {
    test::TempDir dir;
    const auto script = dir.write("shoot.txt", kShootAhead);
    const GameRun r = nightrun(
        dir, "--headless --map 0 --play 0 --seconds 12 --dump-scene --input-script " + script.string());
    ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
    ASSERT_FALSE(r.dump.is_discarded()) << r.run.output.substr(0, 400);
    const json& objects = r.dump["objects"];
    EXPECT_TRUE(active(test::dumpObject(objects, "PopupLose/Panel"))) << "no lose popup";
    EXPECT_FALSE(active(test::dumpObject(objects, "PopupWin/Panel")));
    EXPECT_FALSE(active(test::dumpObject(objects, "HudRun/Banner"))) << "the banner goes before the popup";
    EXPECT_FALSE(active(test::dumpObject(objects, "HudRun/RunHud"))) << "the run's HUD went with the death";

    // Losing pays nothing and keeps the level.
    const auto saved =
        test::runGame(NR_NIGHTRUN_BIN, "save show --data-dir " + (dir.path() / "data").string());
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const json record = json::parse(saved.output, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << saved.output;
    EXPECT_EQ(record["GameData"]["Money"], 0);
    EXPECT_EQ(record["MapData"]["Owners"], json::parse(R"([{"Id": 0, "PlayId": 0}])"));
}

struct Rgb {
    int r, g, b;
    int light() const { return (r + g + b) / 3; }
};

TEST(ChaseRun, AWindowFrameShowsTheLitStreetAMonsterAndTheHud) {
    constexpr int kW = 960, kH = 540;
    test::TempDir dir;
    const std::string png = (dir.path() / "street.png").string();
    // In fixed steps the window run plays out as a headless one: the shot provokes the monster
    // ahead, which is running at the player out of the fog when the frame is taken.
    const auto script = dir.write("shoot.txt", kShootAhead);
    const GameRun r =
        nightrun(dir, "--map 0 --play 0 --size 960x540 --fixed-step --at 2.3 --dump-scene --input-script " +
                          script.string() + " --screenshot " + png);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
    ASSERT_FALSE(r.dump.is_discarded()) << r.run.output.substr(0, 400);
    auto loaded = engine::Texture::load(png, {});
    ASSERT_TRUE(loaded) << loaded.error();
    auto image = std::move(loaded.value());
    ASSERT_EQ(image->width(), kW);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, kW - 1);
        y = std::clamp(y, 0, kH - 1);
        const std::uint8_t* p = &image->pixels()[(static_cast<std::size_t>(y) * kW + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };

    // Sodium light on the street: warm pixels in the lower half.
    int warm = 0;
    for (int y = kH / 2; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (const Rgb p = at(x, y); p.r > 50 && p.r > p.b * 3 / 2 + 10) ++warm;
    EXPECT_GT(warm, 2000) << "the street is not lit by its lamps";

    // The HUD: the diamond counter's cyan in the top right corner.
    int cyan = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = kW - 240; x < kW - 80; ++x)
            if (const Rgb p = at(x, y); p.b > 180 && p.g > 150 && p.r < 150) ++cyan;
    EXPECT_GT(cyan, 20) << "no diamond counter";

    // The nearest monster in view, where the camera of the dump sees it: its body stands out from
    // the night beside it.
    const json* player = test::dumpObject(r.dump["objects"], "Player");
    const json* camera = test::dumpObject(r.dump["objects"], "Player/CameraPlayer");
    const json* monsters = test::dumpObject(r.dump["objects"], "Map_0/Monsters");
    ASSERT_TRUE(player && camera && monsters);
    const glm::vec3 eye = vec((*player)["position"]) + glm::vec3(0, 1.6f, 0);
    const float yaw = glm::radians((*player)["rotation"][1].get<float>());
    const glm::vec3 forward(-std::sin(yaw), 0, -std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
    const float halfTan = std::tan(glm::radians(62.0f / 2));
    std::optional<glm::vec2> seen;
    float nearest = 40.0f;
    for (const json& m : (*monsters)["children"]) {
        const glm::vec3 d = vec(m["position"]) + glm::vec3(0, 1.5f, 0) - eye;
        const float z = glm::dot(d, forward);
        if (z < 3.0f || z > nearest) continue;
        const glm::vec2 px(kW / 2.0f + glm::dot(d, right) / z / halfTan * kH / 2.0f,
                           kH / 2.0f - d.y / z / halfTan * kH / 2.0f);
        if (px.x < 20 || px.x > kW - 20) continue;
        nearest = z;
        seen = px;
    }
    ASSERT_TRUE(seen) << "no monster in view";
    // Its pale body stands out from the night beside it, in the flashlight's reach.
    // The crosshair, drawn over the middle of the view near the monster the player faces, is not
    // the night.
    auto onCrosshair = [&](int x, int y) { return std::abs(x - kW / 2) < 24 && std::abs(y - kH / 2) < 24; };
    auto brightest = [&](glm::vec2 c) {
        int most = 0;
        for (int dy = -40; dy <= 20; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                const int x = int(c.x) + dx, y = int(c.y) + dy;
                if (!onCrosshair(x, y)) most = std::max(most, at(x, y).light());
            }
        return most;
    };
    const int body = brightest(*seen);
    const int left = brightest(*seen - glm::vec2(30, 0)), onRight = brightest(*seen + glm::vec2(30, 0));
    EXPECT_LT(nearest, 20.0f) << "the provoked monster is not on its way";
    EXPECT_GT(body, std::max(left, onRight) + 20)
        << "the monster at " << seen->x << ", " << seen->y << " (" << nearest
        << " m away) is lost in the night: " << body << " against " << left << " and " << onRight;
}

}  // namespace
