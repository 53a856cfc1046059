// The real executable played with a controller alone, headless, from input scripts of stick and
// button lines: a Hunter run, the whole way round the menu by the focus, the controls page, and a
// key added there playing as the default one does.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

using nlohmann::json;

test::BinaryRun nightrun(const test::TempDir& dir, const std::string& args) {
    return test::runGame(NR_NIGHTRUN_BIN, args + " --data-dir " + (dir.path() / "data").string(), true);
}

json parsed(const test::BinaryRun& r) {
    return json::parse(r.output, nullptr, false);
}

bool active(const json& dump, const std::string& path) {
    const json* o = test::dumpObject(dump["objects"], path);
    return o && o->value("active", true);
}

std::string textOf(const json& dump, const std::string& path) {
    if (const json* o = test::dumpObject(dump["objects"], path))
        for (const json& c : (*o)["components"])
            if (c["type"] == "Text") return c["text"];
    return "";
}

/// A node of an interface dump by its path.
const json* node(const json& ui, const std::string& path) {
    for (const json& n : ui["nodes"])
        if (n["path"] == path) return &n;
    return nullptr;
}

std::string focusedNode(const json& ui) {
    for (const json& n : ui["nodes"])
        if (n.value("focused", false)) return n["path"];
    return "";
}

std::vector<std::string> scenesOf(const std::string& log) {
    std::vector<std::string> scenes;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find("[scene] "); at != std::string::npos) {
            const std::string rest = line.substr(at + 8);
            scenes.push_back(rest.substr(0, rest.find(' ')));
        }
    return scenes;
}

// The player looks a little left, throws a grenade, walks into the yard with the trigger held (the
// first monster in the line of fire goes down), then pauses with Start and leaves the pause with B.
const char* kHunterRun =
    "t0.1 axis rightx -0.5\n"
    "t0.15 button x tap\n"
    "t0.3 axis rightx 0\n"
    "t0.3 axis righttrigger 1\n"
    "t0.3 axis lefty -1\n"
    "t2.5 axis lefty 0\n"
    "t2.6 axis righttrigger 0\n"
    "t3 button start tap\n"
    "t4 button b tap\n";

TEST(ControllerRun, AHunterRunMovesLooksKillsAndPausesBySticksTriggerAndButtons) {
    test::TempDir dir;
    const auto script = dir.write("pad.txt", kHunterRun);
    const std::string run = "--headless --map 50 --play 0 --dump-scene --input-script " + script.string();

    const auto paused = nightrun(dir, run + " --seconds 3.5");
    ASSERT_EQ(paused.exitCode, 0) << paused.errors;
    const json p = parsed(paused);
    ASSERT_FALSE(p.is_discarded()) << paused.output.substr(0, 400);
    EXPECT_TRUE(active(p, "PopupPause/Panel")) << "Start opens the pause";
    EXPECT_TRUE(test::dumpObject(p["objects"], "Grenade")) << "X threw one, its fuse held by the pause";

    const auto r = nightrun(dir, run + " --seconds 5");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const json d = parsed(r);
    ASSERT_FALSE(d.is_discarded()) << r.output.substr(0, 400);
    EXPECT_FALSE(active(d, "PopupPause/Panel")) << "B presses its Resume";
    const json& player = *test::dumpObject(d["objects"], "Player");
    // The map's start: (8, 0, 16.4), facing 28 degrees round.
    EXPECT_GT(
        std::hypot(player["position"][0].get<float>() - 8.0f, player["position"][2].get<float>() - 16.4f),
        1.0f)
        << "the left stick walks";
    EXPECT_GT(std::abs(player["rotation"][1].get<float>() - 28.0f), 0.5f) << "the right stick turns";
    const std::string kills = textOf(d, "HudRun/RunHud/HunterCounter/Text");
    ASSERT_EQ(kills.size(), 3u) << kills;
    EXPECT_GE(kills[0], '1') << "the trigger's shots kill: " << kills;
}

// From the splash to a run and home again with the d-pad, A and B alone: the settings and the
// controls page over the menu, a button added to the attack, the CITY card, the pause left with
// B, and the pause's home button.
const char* kMenuWalk =
    "t4.5 button dpadleft tap\n"  // shows the focus, on the card in the middle
    "t4.8 button dpadleft tap\n"
    "t5.1 button dpadleft tap\n"  // CITY
    "t5.4 button dpadup tap\n"    // the settings button
    "t5.7 button a tap\n"
    "t6.5 button dpadup tap\n"
    "t6.8 button dpadup tap\n"  // the tabs
    "t7.0 button dpadright tap\n"
    "t7.2 button dpadright tap\n"  // CONTROLS, beside the tabs
    "t7.4 button a tap\n"
    "t8.0 button dpadright tap\n"
    "t8.3 button dpadup tap\n"
    "t8.6 button dpadup tap\n"
    "t8.9 button dpadup tap\n"
    "t9.2 button dpadup tap\n"  // the attack's row
    "t9.5 button a tap\n"
    "t10 button rightshoulder tap\n"  // RB, the magnet booster's too
    "t10.6 button b tap\n"            // closes the controls page
    "t11.4 button b tap\n"            // closes the settings
    "t12.2 button dpaddown tap\n"     // back on CITY
    "t12.5 button a tap\n"
    "t17 button start tap\n"
    "t17.5 button b tap\n"
    "t18.5 button start tap\n"
    "t19 button dpaddown tap\n"  // from Resume, where the pause opens with the focus, home
    "t19.6 button a tap\n";

TEST(ControllerRun, TheWholeMenuByFocusFromTheSplashToARunAndBackWithAButtonAddedOnTheWay) {
    test::TempDir dir;
    const auto script = dir.write("walk.txt", kMenuWalk);

    // On the controls page, just after RB went to the attack.
    const auto page = nightrun(dir, "--headless --seconds 10.4 --dump-ui --input-script " + script.string());
    ASSERT_EQ(page.exitCode, 0) << page.errors;
    const json ui = parsed(page);
    ASSERT_FALSE(ui.is_discarded()) << page.output.substr(0, 400);
    EXPECT_EQ(focusedNode(ui), "PopupControls/Panel/Rows/Attack");
    ASSERT_TRUE(node(ui, "PopupControls/Panel/Rows/Attack/Bindings"));
    EXPECT_EQ((*node(ui, "PopupControls/Panel/Rows/Attack/Bindings"))["text"], "E  RT  RB");
    EXPECT_EQ((*node(ui, "PopupControls/Panel/Rows/Attack/Conflict"))["text"], "ALSO MAGNET BOOSTER");
    EXPECT_EQ((*node(ui, "PopupControls/Panel/Rows/BoosterMagnet/Conflict"))["text"], "ALSO ATTACK");

    // The whole walk, on a fresh profile again.
    test::TempDir fresh;
    const auto walk = nightrun(fresh, "--headless --seconds 21 --dump-ui --input-script " + script.string());
    ASSERT_EQ(walk.exitCode, 0) << walk.errors;
    EXPECT_EQ(scenesOf(walk.errors), (std::vector<std::string>{"SplashScene", "MenuScene", "LoadingScene",
                                                               "GameScene", "MenuScene"}))
        << walk.errors;
    const json end = parsed(walk);
    ASSERT_FALSE(end.is_discarded());
    EXPECT_FALSE(node(end, "PopupControls/Panel") && (*node(end, "PopupControls/Panel"))["visible"]);

    // The next launch finds the added button where the page put it.
    const auto stored = nightrun(fresh, "prefs get controls");
    ASSERT_EQ(stored.exitCode, 0) << stored.errors;
    EXPECT_EQ(json::parse(stored.output, nullptr, false),
              json::parse(R"({"Attack": ["pad:rightshoulder"]})"));
}

TEST(ControllerRun, AnAddedKeyPlaysTheRunAsTheDefaultKeyDid) {
    // The gun held from the start at the monster patrolling the street ahead, which then runs
    // the player down: by E, and by Q once Q is added to the attack.
    test::TempDir byDefault, remapped;
    const std::string run = "--headless --map 0 --play 0 --seconds 4 --dump-scene --input-script ";
    const auto e =
        nightrun(byDefault, run + byDefault.write("e.txt", "f15 key E down\nf70 key E up\n").string());
    ASSERT_EQ(nightrun(remapped, R"(prefs set controls '{"Attack":["key:Q"]}')").exitCode, 0);
    const auto q =
        nightrun(remapped, run + remapped.write("q.txt", "f15 key Q down\nf70 key Q up\n").string());
    const auto unbound =
        nightrun(byDefault, run + byDefault.write("r.txt", "f15 key R down\nf70 key R up\n").string());
    ASSERT_EQ(e.exitCode, 0) << e.errors;
    ASSERT_EQ(q.exitCode, 0) << q.errors;
    const json de = parsed(e), dq = parsed(q);
    ASSERT_FALSE(de.is_discarded());
    EXPECT_TRUE(active(de, "HudRun/Banner") || active(de, "PopupLose/Panel")) << "the shot provoked it";
    EXPECT_EQ(de, dq) << "the same run, frame for frame";
    EXPECT_NE(parsed(unbound), de) << "a key bound to nothing does nothing";
}

TEST(ControllerRun, AControllerComingIsTakenUpAndOneGoingPausesTheRun) {
    test::TempDir dir;
    const std::string run = "--headless --map 0 --play 0 --seconds 3 --dump-scene --input-script ";
    const auto came =
        nightrun(dir, run + dir.write("came.txt", "t0.5 pad connect\nt1 axis lefty -1\n").string());
    ASSERT_EQ(came.exitCode, 0) << came.errors;
    const json c = parsed(came);
    EXPECT_FALSE(active(c, "PopupPause/Panel"));
    const auto still = nightrun(dir, run + dir.write("still.txt", "t0.5 pad connect\n").string());
    EXPECT_NE((*test::dumpObject(c["objects"], "Player"))["position"],
              (*test::dumpObject(parsed(still)["objects"], "Player"))["position"])
        << "the new controller walks";
    const auto went =
        nightrun(dir, run + dir.write("went.txt", "t0.5 pad connect\nt1.5 pad disconnect\n").string());
    ASSERT_EQ(went.exitCode, 0) << went.errors;
    EXPECT_TRUE(active(parsed(went), "PopupPause/Panel")) << "the run waits for the player";
}

}  // namespace
