// The interface on the phones it must fit, from the same tree `--dump-ui` prints: on each screen,
// every text fits its rectangle, every touch target a finger can reach is large enough and on the
// screen, no two of them overlap, and no booster sits near the attack button. Checked on the
// menu with each of its popups, and on a run of each mode with its popups, held either way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "game/manager/GameManager.h"
#include "game/player/UI_LookArea.h"
#include "game/popup/PopupHunter.h"
#include "game/popup/PopupLose.h"
#include "game/popup/PopupPause.h"
#include "game/popup/PopupReward.h"
#include "game/popup/PopupWin.h"
#include "game/utils/SettingUtils.h"
#include "kit/ui/PopupConfirm.h"
#include "tests/game/support/FlowWorld.h"

namespace {

using engine::Vec2;
using engine::Vec4;
using engine::ui::UiSystem;

const std::vector<Vec2> kScreens{{1920, 1080}, {1280, 720}, {2400, 1080}, {1560, 720}};

/// The finger's smallest target, the boosters' least distance from the attack button, on a
/// screen 1080 pixels high.
constexpr float kTarget = 144.0f;
constexpr float kBoosterGap = 80.0f;

bool isTouchTarget(const engine::GameObject& o) {
    if (o.getComponent<UI_LookArea>()) return false;  // the rest of the screen: looking around
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<const engine::ui::PointerClickHandler*>(c.get()) ||
            dynamic_cast<const engine::ui::PointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}

bool isBelow(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

/// The gap between two rectangles (x, y, w, h); 0 when they touch or overlap.
float gap(const Vec4& a, const Vec4& b) {
    const float dx = std::max({0.0f, b.x - (a.x + a.z), a.x - (b.x + b.z)});
    const float dy = std::max({0.0f, b.y - (a.y + a.w), a.y - (b.y + b.w)});
    return std::hypot(dx, dy);
}

bool overlap(const Vec4& a, const Vec4& b) {
    constexpr float e = 0.5f;
    return a.x + e < b.x + b.z && b.x + e < a.x + a.z && a.y + e < b.y + b.w && b.y + e < a.y + a.w;
}

bool isBooster(const std::string& name) {
    return name == "ButtonSpeed" || name == "ButtonMagnet" || name == "ButtonProtect";
}

/// What breaks the rules on the interface as it is laid out now.
std::vector<std::string> faults(engine::World& world) {
    UiSystem& ui = UiSystem::of(world);
    const Vec2 screen = ui.screenSize();
    const float k = std::min(screen.x, screen.y) / 1080.0f;
    const std::vector<UiSystem::Node> nodes = ui.layout();
    const nlohmann::json dump = ui.dump();
    std::vector<std::string> out;
    if (dump["nodes"].size() != nodes.size()) return {"the dump and the layout differ"};

    struct Target {
        const engine::GameObject* object;
        std::string path;
        Vec4 rect;
    };
    std::map<const engine::GameObject*, const engine::ui::Canvas*> canvasOf;
    for (const UiSystem::Node& n : nodes) canvasOf[n.object] = n.canvas;
    std::vector<Target> targets;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UiSystem::Node& n = nodes[i];
        const nlohmann::json& d = dump["nodes"][i];
        if (!n.visible) continue;
        const Vec4 r = n.screenRect();
        if (d.contains("textSize") && !d["text"].get<std::string>().empty()) {
            const float w = d["textSize"][0], h = d["textSize"][1];
            if (w > r.z + 1.0f || h > r.w + 1.0f)
                out.push_back(fmt::format("{} \"{}\" is {:.0f}x{:.0f} in a {:.0f}x{:.0f} box",
                                          d["path"].get<std::string>(), d["text"].get<std::string>(), w, h,
                                          r.z, r.w));
        } else if (d.contains("text") && !d["text"].get<std::string>().empty()) {
            out.push_back(d["path"].get<std::string>() + " has no measured size");
        }
        if (!isTouchTarget(*n.object) || r.z <= 0.0f || r.w <= 0.0f) continue;
        // A target under a popup cannot be touched; one under another target of its own screen
        // still counts, and overlaps it.
        const engine::GameObject* hit = ui.hitTest({r.x + r.z / 2, r.y + r.w / 2});
        bool reachable = hit && isBelow(hit, n.object);
        for (const engine::GameObject* o = hit; o && !reachable; o = o->parent())
            reachable = isTouchTarget(*o) && canvasOf[o] == n.canvas;
        if (!reachable) continue;
        targets.push_back({n.object, n.object->path(), r});
    }
    for (const Target& t : targets) {
        if (std::min(t.rect.z, t.rect.w) < kTarget * k - 0.5f)
            out.push_back(
                fmt::format("{} is {:.0f}x{:.0f}, under {:.0f}", t.path, t.rect.z, t.rect.w, kTarget * k));
        if (t.rect.x < -0.5f || t.rect.y < -0.5f || t.rect.x + t.rect.z > screen.x + 0.5f ||
            t.rect.y + t.rect.w > screen.y + 0.5f)
            out.push_back(t.path + " reaches off the screen");
    }
    for (size_t a = 0; a < targets.size(); ++a) {
        for (size_t b = a + 1; b < targets.size(); ++b) {
            const Target &ta = targets[a], &tb = targets[b];
            if (isBelow(ta.object, tb.object) || isBelow(tb.object, ta.object)) continue;
            if (overlap(ta.rect, tb.rect)) out.push_back(ta.path + " overlaps " + tb.path);
            const bool pair = (isBooster(ta.object->name()) && tb.object->name() == "ButtonAttack") ||
                              (isBooster(tb.object->name()) && ta.object->name() == "ButtonAttack");
            if (pair && gap(ta.rect, tb.rect) < kBoosterGap * k)
                out.push_back(
                    fmt::format("{} is {:.0f} px from {}", ta.path, gap(ta.rect, tb.rect), tb.path));
        }
    }
    return out;
}

/// Every screen, the layout checked on each; `what` names the state in the failures.
void expectFits(flow::FlowWorld& w, const std::string& what) {
    UiSystem& ui = UiSystem::of(*w.world);
    const Vec2 before = ui.screenSize();
    for (const Vec2& s : kScreens) {
        ui.setScreenSize(s);
        for (const std::string& f : faults(*w.world))
            ADD_FAILURE() << what << " on " << s.x << "x" << s.y << ": " << f;
    }
    ui.setScreenSize(before);
}

TEST(ScreenFit, TheMenuAndItsPopupsFitEveryScreen) {
    flow::FlowWorld w;
    w.startIn(Constants::MenuScene);
    w.run(0.2);
    expectFits(w, "the menu");

    PopupHunter::Instance().Show();
    w.run(0.5);
    EXPECT_EQ(w.text("PopupHunter/Panel/Slots/Slot_1/Title"), "HUNT DOWN XCP-100");
    expectFits(w, "the Hunter maps");
    PopupHunter::Instance().Hide();
    w.run(0.7);

    PopupReward::Instance().Show();
    w.run(0.5);
    expectFits(w, "the free diamonds");
    PopupReward::Instance().Hide();
    w.run(0.7);

    PopupConfirm::Instance().Show("MESSAGES", "UNLOCK NEW MAP", nullptr, nullptr);
    w.run(0.5);
    expectFits(w, "the confirmation");
    PopupConfirm::Instance().Hide();
    w.run(0.7);

    w.tap("MenuUi/ButtonSettings");
    w.run(0.5);
    for (const char* tab : {"TabSound", "TabPlay", "TabDisplay"}) {
        w.tap(std::string("PopupSettings/Panel/Tabs/") + tab);
        w.run(0.1);
        expectFits(w, std::string("the settings, ") + tab);
    }
}

class ScreenFitRun : public ::testing::TestWithParam<int> {};

TEST_P(ScreenFitRun, TheHudAndThePopupsFitEveryScreenHeldEitherWay) {
    flow::FlowWorld w;
    w.startRun(GetParam());
    for (bool left : {false, true}) {
        SettingUtils::SetLeftHanded(left);
        w.run(0.1);
        expectFits(w, left ? "the left-handed HUD" : "the HUD");
    }
    SettingUtils::SetLeftHanded(false);

    PopupPause::Instance().Show();
    w.run(0.5);
    expectFits(w, "the pause");
    PopupPause::Instance().Hide();
    w.run(0.5);

    PopupLose::Instance().Show();
    w.run(0.5);
    expectFits(w, "the lose popup");
    w.run(2.5);
    expectFits(w, "the lose popup with its replay");
    PopupLose::Instance().PopupBase->Exit();

    GameManager::Instance().IsEndGame = true;  // as the last item or kill leaves it
    PopupWin::Instance().Show();
    w.run(3.0);
    expectFits(w, "the win popup");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenFitRun, ::testing::Values(0, 50),
                         [](const auto& info) { return info.param == 0 ? "Chase" : "Hunter"; });

// The game is landscape: a portrait window shows the landscape layout whole, in a band across its
// middle, instead of a canvas 1080 units wide that pushes the outer map cards off the screen.
TEST(ScreenFit, APortraitWindowShowsTheLandscapeLayoutLetterboxed) {
    flow::FlowWorld w;
    w.startIn(Constants::MenuScene);
    w.run(0.2);
    UiSystem& ui = UiSystem::of(*w.world);
    ui.setScreenSize({1080, 1920});
    const auto city = ui.nodeOf(*w.object("MenuUi/PopupMap/Slot_0"));
    const auto winter = ui.nodeOf(*w.object("MenuUi/PopupMap/Slot_4"));
    const auto menu = ui.nodeOf(*w.object("MenuUi"));
    ASSERT_TRUE(city && winter && menu);
    const Vec4 band = menu->screenRect();
    EXPECT_NEAR(band.x, 0, 0.5);
    EXPECT_NEAR(band.z, 1080, 0.5);
    EXPECT_NEAR(band.w, 607.5, 0.5) << "the reference's shape";
    EXPECT_NEAR(band.y, (1920 - 607.5) / 2, 0.5) << "centred, with bars above and below";
    for (const auto& card : {city, winter}) {
        const Vec4 r = card->screenRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.z, 1080.0f);
        EXPECT_GE(r.y, band.y);
        EXPECT_LE(r.y + r.w, band.y + band.w);
    }
    // A tap lands where it is drawn.
    const Vec4 r = city->screenRect();
    EXPECT_EQ(ui.hitTest({r.x + r.z / 2, r.y + r.w / 2}), w.object("MenuUi/PopupMap/Slot_0"));
}

// The hint of a fresh profile points at the first card, and no later card covers it.
TEST(ScreenFit, TheTutorialHandPointsAtTheCityCard) {
    flow::FlowWorld w;
    w.startIn(Constants::MenuScene);
    w.run(0.2);
    ASSERT_TRUE(w.shown("MenuUi/PopupMap/Slot_0/Hand"));
    EXPECT_EQ(w.text("MenuUi/PopupMap/Slot_0/Title"), "CITY");
    UiSystem& ui = UiSystem::of(*w.world);
    for (const Vec2& s : kScreens) {
        ui.setScreenSize(s);
        const Vec4 hand = ui.nodeOf(*w.object("MenuUi/PopupMap/Slot_0/Hand"))->screenRect();
        const Vec4 city = ui.nodeOf(*w.object("MenuUi/PopupMap/Slot_0"))->screenRect();
        const Vec4 maze = ui.nodeOf(*w.object("MenuUi/PopupMap/Slot_1"))->screenRect();
        EXPECT_TRUE(overlap(hand, city) && !overlap(hand, maze)) << s.x << "x" << s.y;
    }
}

}  // namespace
