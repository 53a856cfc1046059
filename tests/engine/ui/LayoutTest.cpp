/*
 * Loads the shared UI scene at several screen sizes and checks where elements end up, through the
 * rectangles in the UiSystem's dump and through hit tests. Both use screen pixels counted from the
 * top left, while offsets in a RectTransform count upwards. Most expected numbers are worked out
 * for 1920x1080 and scaled from there.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using engine::Vec2;
using engine::Vec4;

namespace {

struct Screen {
    const char* name;
    Vec2 size;
};
// The order matters: the first three match the columns of expected rectangles below, the portrait
// screen must come last because its rectangles are derived, and the hit test picks screens by
// index.
const Screen kScreens[] = {{"1920x1080", {1920, 1080}},
                           {"2400x1080", {2400, 1080}},
                           {"1280x720", {1280, 720}},
                           {"1080x1920", {1080, 1920}}};

using LayoutTest = test::UiScene;

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotsAndScaleOnEveryScreen) {
    struct Case {
        const char* node;
        Vec4 expected[3];  // per landscape screen of kScreens: x, y, width, height in screen pixels
    };
    const float t = 2.f / 3.f;
    const Case cases[] = {
        {"Pause", {{1770, 30, 120, 120}, {2250, 30, 120, 120}, {1180, 20, 80, 80}}},
        {"Timer", {{810, 20, 300, 80}, {1050, 20, 300, 80}, {540, 20 * t, 200, 80 * t}}},
        {"Bar", {{100, 1030, 1720, 40}, {100, 1030, 2200, 40}, {100 * t, 1030 * t, 1720 * t, 40 * t}}},
        {"Stick", {{60, 870, 150, 150}, {60, 870, 150, 150}, {40, 580, 100, 100}}},
        {"Knob", {{105, 915, 60, 60}, {105, 915, 60, 60}, {70, 610, 40, 40}}},
        {"Attack", {{1610, 770, 260, 260}, {2090, 770, 260, 260}, {1610 * t, 770 * t, 260 * t, 260 * t}}},
    };
    for (size_t s = 0; s < std::size(kScreens); ++s) {
        auto w = load(kScreens[s].size);
        nlohmann::json dump = engine::ui::UiSystem::of(*w).dump();
        for (const Case& c : cases) {
            nlohmann::json n = node(dump, c.node);
            // A portrait screen shows the reference screen's layout scaled to its width, in a
            // band across its middle.
            const float k = 1080.f / 1920.f;
            // For Pause k is 0.5625, so x is 1770 * k = 995.625. The band is 607.5 px high and
            // starts at 656.25, which puts y at 30 * k + 656.25 = 673.125.
            const Vec4 expected =
                s < 3 ? c.expected[s] : c.expected[0] * k + Vec4(0, (1920 - 1080 * k) / 2, 0, 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(n["rect"][i].get<float>(), expected[i], 0.01f)
                    << c.node << " on " << kScreens[s].name << ", component " << i;
        }
    }
}

TEST_F(LayoutTest, OffsetsAndAnchoredPositionDescribeTheSameRectangle) {
    auto w = load();
    auto* bar = w->find("Hud/Bar")->getComponent<engine::ui::RectTransform>();
    EXPECT_EQ(bar->offsetMin(), Vec2(100, 10));
    EXPECT_EQ(bar->offsetMax(), Vec2(-100, 50));
    // Measured from the bottom corners, with y upwards: left 20, width 1920 - 40 = 1880, top at
    // 1080 - 60 = 1020, height 60.
    bar->setOffsetMin(Vec2(20, 0));
    bar->setOffsetMax(Vec2(-20, 60));
    nlohmann::json n = node(engine::ui::UiSystem::of(*w).dump(), "Bar");
    EXPECT_EQ(n["rect"], nlohmann::json({20, 1020, 1880, 60}));
}

TEST_F(LayoutTest, HitsGoToTheTopmostRaycastTarget) {
    struct Case {
        const char* what;
        Vec2 at;               // on the 1920x1080 screen
        const char* expected;  // "" for nothing
        std::function<void(engine::World&)> before;
    };
    const Case cases[] = {
        {"a button", {1830, 90}, "Pause", nullptr},
        {"the later sibling over the earlier", {1615, 830}, "Grenade", nullptr},
        {"a child over its parent", {1740, 900}, "Icon", nullptr},
        {"through a text that is no target", {1740, 1000}, "Attack", nullptr},
        {"texts and the canvas are no targets", {960, 60}, "", nullptr},
        {"a scaled parent shrinks its children's area", {135, 945}, "Knob", nullptr},
        {"outside the scaled rectangle", {250, 980}, "", nullptr},
        {"the popup canvas is above whatever its place in the scene",
         {1830, 90},
         "Backdrop",
         [](engine::World& w) { w.find("Popups")->findChild("Backdrop")->setActive(true); }},
        {"a hidden subtree takes no hits",
         {1740, 900},
         "",
         [](engine::World& w) { w.find("Hud/Attack")->setActive(false); }},
        {"a disabled canvas takes no hits",
         {1830, 90},
         "",
         [](engine::World& w) { w.find("Hud")->getComponent<engine::ui::Canvas>()->setEnabled(false); }},
    };
    // Only the two 16:9 screens: there one factor moves every point along with its element. On the
    // wider screen, elements held to the right edge would shift away from these points.
    for (const Screen& screen : {kScreens[0], kScreens[2]}) {
        float k = screen.size.y / 1080.f;
        for (const Case& c : cases) {
            // Loaded anew for each case, since the step before the hit may hide or disable parts
            // of the scene.
            auto w = load(screen.size);
            if (c.before) c.before(*w);
            engine::GameObject* hit = engine::ui::UiSystem::of(*w).hitTest(c.at * k);
            EXPECT_EQ(hit ? hit->name() : std::string(), c.expected) << c.what << " on " << screen.name;
        }
    }
}

TEST_F(LayoutTest, TurnedElementsAreHitInsideTheirTurnedShape) {
    auto w = load();
    engine::GameObject* pause = w->find("Hud/Pause");
    pause->transform().setLocalEulerAngles({0, 0, 45});  // turns about its top-right pivot
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    // The diagonal from the pivot now points straight down: its far corner lies 170 px below.
    EXPECT_EQ(ui.hitTest({1890, 30 + 160}), pause);
    // This point lay inside the unturned rectangle, which began at (1770, 30). Testing against an
    // upright box around the turned shape would still hit it.
    EXPECT_EQ(ui.hitTest({1780, 40}), nullptr) << "the old top-left corner is empty now";
}

TEST_F(LayoutTest, ACanvasInsideAnotherIsAScreenOfItsOwn) {
    auto w = load();
    engine::GameObject* hud = w->find("Hud");
    engine::GameObject* toast = w->createObject("Toast", hud);
    // Its own canvas takes the card out of the HUD's order, so it can stand above the popups
    // although its parent lies below them.
    toast->addComponent<engine::ui::Canvas>()->sortOrder = 20;
    engine::GameObject* card = w->createObject("Card", toast);
    card->addComponent<engine::ui::RectTransform>()->size = Vec2(400, 400);
    card->addComponent<engine::ui::Image>();
    hud->transform().setLocalScale(engine::Vec3(0.5f));  // a canvas ignores its own transform
    w->find("Popups")->findChild("Backdrop")->setActive(true);
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    EXPECT_EQ(ui.hitTest({960, 540}), card) << "above the popup layer by its own sort order";
    int cards = 0;
    nlohmann::json dump = ui.dump();
    for (const auto& n : dump["nodes"]) {
        if (n["name"] != "Card") continue;
        ++cards;
        // Centred at full size: 960 - 200 = 760 and 540 - 200 = 340. If the HUD's scale of 0.5
        // reached it, the card would be 200 px wide.
        EXPECT_EQ(n["rect"], nlohmann::json({760, 340, 400, 400}));
    }
    // Exactly one entry: the card must not be listed under the outer canvas as well as its own.
    EXPECT_EQ(cards, 1);
}

}  // namespace
