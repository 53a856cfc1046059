/*
 * Checks how pointer input reaches the buttons and handler components of a scene, and how the
 * bindings in scene files are resolved. The tests mostly read an element's centre from
 * UiSystem::dump(), send pointer events there and compare the ClickProbe counts or a listener's
 * effect. Direct calls such as pointerDown and tap act at once, while scripted input goes through
 * an InputState and needs world frames to be noticed. A test that lends an InputState to the
 * UiSystem takes it back before that object goes out of scope.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

using engine::Vec2;

namespace {

using PointerTest = test::UiScene;

// Both lookups are dereferenced unchecked, so call this only while the world still has its Hud.
test::ClickProbe& probe(engine::World& w) {
    return *w.find("Hud")->getComponent<test::ClickProbe>();
}

TEST_F(PointerTest, AScriptedClickCallsTheBoundHandlerOnceOnEveryScreen) {
    // The Pause button's centre is 30 + 60 = 90 units in from the top-right corner: (1830, 90) on
    // the first screen and (1220, 60) on the second, where a unit is two thirds of a pixel.
    for (Vec2 screen : {Vec2(1920, 1080), Vec2(1280, 720)}) {
        auto w = load(screen);
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
        Vec2 at = centre(node(ui.dump(), "Pause"));
        auto script =
            engine::InputScript::parse(fmt::format("f2 mouse click left {} {}\n", at.x, at.y), "click");
        ASSERT_TRUE(script) << script.error();
        engine::InputState input;
        engine::InputScriptPlayer player(std::move(*script));
        ui.setInput(&input);
        // The click is due in frame 2; the frames after it leave room for the release and would
        // reveal a click that is reported twice.
        for (int f = 0; f < 10; ++f) {
            // The order matters: the input frame is opened, the script adds its events, and only
            // then does the world's frame read them.
            input.beginFrame();
            player.feed(input, f / 60.0);
            w->frame(1.0 / 60.0);
        }
        // The system keeps a pointer to input, which is destroyed before the world is, so the link
        // is cut here.
        ui.setInput(nullptr);
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(probe(*w).pauses, 1) << screen.x << "x" << screen.y;
        EXPECT_EQ(probe(*w).attackClicks, 0);
    }
}

TEST_F(PointerTest, PressReleaseAndClickTable) {
    struct Case {
        const char* what;
        const char* downOn;  // node names; "" for an empty spot
        const char* upOn;
        int down, up, click;
        // Runs between the press and the release; null when nothing changes in between.
        std::function<void(engine::World&)> between;
    };
    // A release goes to the button that took the press, wherever the pointer is by then. A click
    // asks for more: the release must hit that same button or a child of it, and the button must
    // still be interactable. So a covered button counts down 1, up 1, click 0, while a hidden one
    // does not even get its release.
    const Case cases[] = {
        {"press and release on the button", "Attack", "Attack", 1, 1, 1, nullptr},
        {"on a child of the button", "Icon", "Label", 1, 1, 1, nullptr},
        {"released elsewhere: no click", "Attack", "", 1, 1, 0, nullptr},
        {"pressed elsewhere, released on it", "", "Attack", 0, 0, 0, nullptr},
        {"released over another button", "Attack", "Pause", 1, 1, 0, nullptr},
        {"covered by a popup before the release", "Attack", "Attack", 1, 1, 0,
         [](engine::World& w) { w.find("Popups")->findChild("Backdrop")->setActive(true); }},
        {"hidden while held", "Attack", "Attack", 1, 0, 0,
         [](engine::World& w) { w.find("Hud/Attack")->setActive(false); }},
        {"made not interactable while held", "Attack", "Attack", 1, 1, 0,
         [](engine::World& w) {
             w.find("Hud/Attack")->getComponent<engine::ui::Button>()->interactable = false;
         }},
    };
    for (const Case& c : cases) {
        auto w = load();
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
        // Positions are read before the press, so the release point stays the same when the step
        // in between hides the button.
        nlohmann::json dump = ui.dump();
        // An empty name stands for the middle of the 1920x1080 screen, where this HUD has no
        // active element.
        auto spot = [&](const char* name) { return *name ? centre(node(dump, name)) : Vec2(960, 540); };
        ui.pointerDown(-1, spot(c.downOn));
        if (c.between) c.between(*w);
        ui.pointerUp(-1, spot(c.upOn));
        EXPECT_EQ(probe(*w).attacksDown, c.down) << c.what;
        EXPECT_EQ(probe(*w).attacksUp, c.up) << c.what;
        EXPECT_EQ(probe(*w).attackClicks, c.click) << c.what;
        // Also covers the release over Pause: a button that did not take the press gets no click.
        EXPECT_EQ(probe(*w).pauses, 0) << c.what;
    }
}

TEST_F(PointerTest, FingersPressButtonsIndependently) {
    auto w = load();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    nlohmann::json dump = ui.dump();
    auto* attack = w->find("Hud/Attack")->getComponent<engine::ui::Button>();
    // The first argument identifies the pointer, and each one keeps its own pressed element, so
    // lifting finger 1 must leave the hold of finger 0 alone.
    ui.pointerDown(0, centre(node(dump, "Attack")));
    ui.pointerDown(1, centre(node(dump, "Pause")));
    ui.pointerUp(1, centre(node(dump, "Pause")));
    EXPECT_EQ(probe(*w).pauses, 1);
    EXPECT_TRUE(attack->isPressed()) << "the other finger still holds the attack button";
    ui.pointerUp(0, centre(node(dump, "Attack")));
    EXPECT_FALSE(attack->isPressed());
    EXPECT_EQ(probe(*w).attackClicks, 1);
}

/// Receives the press, drag and release of its element like a move stick.
class StickProbe : public engine::Component,
                   public engine::ui::PointerDownHandler,
                   public engine::ui::PointerUpHandler,
                   public engine::ui::PointerDragHandler {
public:
    NR_COMPONENT(StickProbe);
    std::vector<std::string> seen;
    Vec2 dragged{0.f};
    void onPointerDown(const engine::ui::PointerEventData& e) override {
        // The pressed object is the one whose component handles the event: a press on Knob is
        // recorded as "down Stick".
        seen.push_back("down " + (e.pressed ? e.pressed->name() : std::string("?")));
    }
    void onDrag(const engine::ui::PointerEventData& e) override {
        seen.push_back("drag");
        // The delta is the step since this pointer's previous event, so the sum is the whole
        // distance dragged.
        dragged += e.delta;
    }
    void onPointerUp(const engine::ui::PointerEventData&) override { seen.push_back("up"); }
};

TEST_F(PointerTest, EventsGoToTheNearestAncestorThatHandlesThem) {
    auto w = load();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    // Knob has an image to hit but no handler, so the search climbs to its parent, Stick.
    auto* stick = w->find("Hud/Stick")->addComponent<StickProbe>();
    Vec2 knob = centre(node(ui.dump(), "Knob"));
    ui.pointerDown(3, knob);
    ui.pointerMove(3, knob + Vec2(20, -5));
    ui.pointerMove(3, knob + Vec2(600, -5));  // far outside: a drag goes on wherever the finger is
    ui.pointerUp(3, knob);
    ui.pointerMove(3, knob + Vec2(5, 5));  // no longer pressed
    EXPECT_EQ(stick->seen, (std::vector<std::string>{"down Stick", "drag", "drag", "up"}));
    // The steps are (20, -5) and (580, 0). Stick's scale of 0.5 plays no part, because deltas are
    // in screen pixels.
    EXPECT_EQ(stick->dragged, Vec2(600, -5));
}

TEST_F(PointerTest, HandlersMayHideOrDestroyTheirOwnInterface) {
    auto w = load();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    Vec2 at = centre(node(ui.dump(), "Attack"));
    auto* attack = w->find("Hud/Attack")->getComponent<engine::ui::Button>();
    // Runs in the press half of the tap, so the button is already hidden when the release arrives
    // and no click may follow.
    attack->addPressListener([&] { w->find("Hud/Attack")->setActive(false); });
    attack->addClickListener([&] { ADD_FAILURE() << "a hidden button cannot be clicked"; });
    ui.tap(at);
    EXPECT_EQ(probe(*w).attacksDown, 1);
    engine::GameObject* hud = w->find("Hud");
    hud->findChild("Attack")->setActive(true);
    auto* pause = hud->findChild("Pause")->getComponent<engine::ui::Button>();
    // Destroys the whole HUD from a listener of one of its own buttons, so dispatch has to get
    // through that. The frame after the tap lets the destruction finish before the lookup; from
    // then on hud, attack and pause must not be used.
    pause->addClickListener([&] { w->destroy(hud); });
    ui.tap(centre(node(ui.dump(), "Pause")));
    w->frame(1.0 / 60.0);
    EXPECT_EQ(w->find("Hud"), nullptr);
    ui.tap(at);  // nothing left to hit
}

TEST_F(PointerTest, BadBindingsAndSpritesAreLoadErrorsNamingTheFileAndField) {
    struct Case {
        const char* component;
        const char* mention;
    };
    // Each component is placed after Play's RectTransform, hence the index components[1] in the
    // messages. A binding without a target looks on the button's own object, which is why the
    // onPress case names Menu/Play.
    const Case cases[] = {
        {R"({"type": "Button", "onClick": [{"target": {"ref": "Menu"}, "handler": "OnClickNope"}]})",
         "components[1].onClick[0]: Menu has no handler 'OnClickNope'"},
        {R"({"type": "Button", "onClick": [{"target": {"ref": "Menu"}, "component": "Nobody", "handler": "OnClickPause"}]})",
         "onClick[0]: no component type 'Nobody'"},
        {R"({"type": "Button", "onClick": [{"target": {"ref": "Menu/Missing"}, "handler": "OnClickPause"}]})",
         "onClick[0]"},
        {R"({"type": "Button", "onPress": [{"handler": "OnClickPause"}]})",
         "onPress[0]: Menu/Play has no handler"},
        {R"({"type": "Image", "sprite": "no_such_sprite"})",
         "components[1].sprite: unknown sprite 'no_such_sprite'"},
        {R"({"type": "Image", "imageType": "tiled"})", "components[1].imageType"},
        {R"({"type": "Text", "alignment": "justified"})", "components[1].alignment"},
    };
    for (const Case& c : cases) {
        // Doubled braces are fmt's escape for literal ones; the single pair takes the component
        // under test. The file is overwritten for each case and read by a new world.
        dir.write("scenes/Menu.json", fmt::format(R"({{"objects": [{{"name": "Menu",
            "components": [{{"type": "Canvas"}}, {{"type": "ClickProbe"}}], "children": [{{"name": "Play",
            "components": [{{"type": "RectTransform"}}, {}]}}]}}]}})",
                                                  c.component));
        engine::World w({dir.path()});
        engine::ui::UiSystem::of(w);
        // The capture has to exist before the load, or the error would not be recorded.
        engine::log::Capture logs;
        EXPECT_FALSE(w.loadSceneNow("Menu")) << c.component;
        // Stops here when nothing was logged, since the checks below read the first line.
        ASSERT_FALSE(logs.lines().empty()) << c.component;
        EXPECT_NE(logs.lines()[0].find("scenes/Menu"), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.mention), std::string::npos) << logs.lines()[0];
    }
}

}  // namespace

namespace {

TEST_F(PointerTest, AButtonShowsAndHidesASubtreeThroughShowHide) {
    dir.write("scenes/Menu.json",
              R"({"objects": [{"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Settings", "components": [{"type": "RectTransform", "size": [100, 100]}, {"type": "Image"},
          {"type": "ShowHide", "target": {"ref": "Menu/Panel"}},
          {"type": "Button", "onClick": [{"component": "ShowHide", "handler": "Toggle"}]}]},
        {"name": "Panel", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.3, 1], "size": [0, 0]}, {"type": "Image"}],
         "children": [{"name": "Close", "components": [{"type": "RectTransform", "size": [80, 80]}, {"type": "Image"},
          {"type": "ShowHide", "target": {"ref": "Menu/Panel"}},
          {"type": "Button", "onClick": [{"handler": "Hide"}]}]}]}]}]})");
    engine::World w({dir.path()});
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(w);
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    // Panel starts inactive; findChild on the parent returns it all the same.
    engine::GameObject* panel = w.find("Menu/Settings")->parent()->findChild("Panel");
    Vec2 settings(960, 540);
    EXPECT_EQ(ui.hitTest({288, 540}), nullptr) << "the hidden panel's close button takes no hits";
    ui.tap(settings);
    EXPECT_TRUE(panel->activeSelf());
    Vec2 close = centre(node(ui.dump(), "Close"));
    // Panel spans 0 to 0.3 of a 1920 wide screen, 576 pixels, and Close sits in its middle: 576 /
    // 2 = 288.
    EXPECT_EQ(close, Vec2(288, 540));
    ui.tap(close);
    EXPECT_FALSE(panel->activeSelf());
    // One tap opens and the next closes. The open panel ends at 576 and Settings starts at 910, so
    // the button stays reachable.
    ui.tap(settings);
    ui.tap(settings);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace

namespace {

// A handler runs inside the frame's input phase; the tweens it starts must not need a new
// subsystem in the middle of that phase.
TEST_F(PointerTest, AHandlerMayStartTheFirstTweenOfTheWorld) {
    auto w = load();
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
    w->addSubsystem(std::make_unique<engine::Subsystem>());  // the interface is not the last one
    Vec2 at = centre(node(ui.dump(), "Attack"));
    engine::GameObject* attack = w->find("Hud/Attack");
    // With a duration of 0 the tween has no time to wait for, so the few frames below are enough
    // to reach 0.9.
    attack->getComponent<engine::ui::Button>()->addPressListener(
        [&] { engine::Tweens::of(*w).localScale(*attack, engine::Vec3(0.9f), 0.0); });
    auto script = engine::InputScript::parse(fmt::format("f0 mouse click left {} {}\n", at.x, at.y), "s");
    ASSERT_TRUE(script) << script.error();
    engine::InputState input;
    engine::InputScriptPlayer player(std::move(*script));
    ui.setInput(&input);
    for (int f = 0; f < 3; ++f) {
        input.beginFrame();
        player.feed(input, f / 60.0);
        w->frame(1.0 / 60.0);
    }
    ui.setInput(nullptr);
    EXPECT_FLOAT_EQ(attack->transform().localScale().x, 0.9f);
}

}  // namespace
