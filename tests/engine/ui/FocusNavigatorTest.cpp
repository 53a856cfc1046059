// A controller working an interface: a row of buttons with one under it, a slider, and a popup
// with a backdrop and a close button over them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::ui::FocusNavigator;

// Records what reaches the game: button calls counted by handler name, and Escape presses as a
// script would see them in its update. The names registered below are the ones the scene's buttons
// refer to, so both must change together.
class FocusProbe : public engine::Component {
public:
    NR_COMPONENT(FocusProbe);
    // Reading a name that was never called gives 0, so tests can compare counts without looking
    // the name up first.
    std::map<std::string, int> calls;
    int escapes = 0;
    void update() override {
        if (engine::input().keyDown(engine::Key::Escape)) ++escapes;
    }
    void Left() { ++calls["Left"]; }
    void Middle() { ++calls["Middle"]; }
    void Right() { ++calls["Right"]; }
    void Below() { ++calls["Below"]; }
    void Hide() { ++calls["Hide"]; }
    void Down() { ++calls["Down"]; }
    void Up() { ++calls["Up"]; }
    static void Register(engine::TypeRegistry& r) {
        r.add<FocusProbe>()
            .handler("Left", &FocusProbe::Left)
            .handler("Middle", &FocusProbe::Middle)
            .handler("Right", &FocusProbe::Right)
            .handler("Below", &FocusProbe::Below)
            .handler("Hide", &FocusProbe::Hide)
            .handler("Down", &FocusProbe::Down)
            .handler("Up", &FocusProbe::Up);
    }
};

// Adds up the steps sent to it. The scene's Slider carries this in place of a Button, which makes
// left and right change its value while it has the focus.
class AdjustProbe : public engine::Component, public engine::ui::FocusAdjustHandler {
public:
    NR_COMPONENT(AdjustProbe);
    int value = 0;
    void onFocusAdjust(int step) override { value += step; }
    static void Register(engine::TypeRegistry& r) { r.add<AdjustProbe>(); }
};

// Builds the JSON of one button that calls a handler on Probe. Doubled braces come out as single
// ones. The extra text lands inside the Button object before "onClick", so it must end with its
// own comma when it isn't empty.
std::string button(const char* name, int x, int y, const char* handler, const char* extra = "") {
    return fmt::format(R"({{"name": "{0}", "position": [{1}, {2}, 0], "components": [
      {{"type": "RectTransform", "size": [200, 100]}}, {{"type": "Image"}},
      {{"type": "Button", {4} "onClick": [{{"target": {{"ref": "Probe"}}, "handler": "{3}"}}]}}]}})",
                       name, x, y, handler, extra);
}

// Left, Middle and Right stand in a row at x -400, 0 and 400; lower y is further down, with Below
// at (380, -200), Hold at (700, -200) and the Slider at (0, -450). The focus tests depend on these
// distances. The popup's Layer starts inactive on a canvas of sort order 10, and its Backdrop is
// stretched over the whole canvas by its anchors, with Close listed after it.
std::string scene() {
    return fmt::format(R"({{"objects": [
  {{"name": "Probe", "components": [{{"type": "FocusProbe"}}]}},
  {{"name": "Menu", "components": [{{"type": "Canvas"}}], "children": [
    {0}, {1}, {2}, {3},
    {{"name": "Slider", "position": [0, -450, 0], "components": [
      {{"type": "RectTransform", "size": [400, 60]}}, {{"type": "Image"}}, {{"type": "AdjustProbe"}}]}},
    {{"name": "Hold", "position": [700, -200, 0], "components": [
      {{"type": "RectTransform", "size": [200, 100]}}, {{"type": "Image"}},
      {{"type": "Button", "onPress": [{{"target": {{"ref": "Probe"}}, "handler": "Down"}}],
        "onRelease": [{{"target": {{"ref": "Probe"}}, "handler": "Up"}}]}}]}}]}},
  {{"name": "Popup", "components": [{{"type": "Canvas", "sortOrder": 10}}], "children": [
    {{"name": "Layer", "active": false, "children": [
      {{"name": "Backdrop", "components": [
        {{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
        {{"type": "Image", "color": [0, 0, 0, 0.6]}}]}},
      {4}]}}]}}
]}})",
                       button("Left", -400, 0, "Left"), button("Middle", 0, 0, "Middle"),
                       button("Right", 400, 0, "Right"), button("Below", 380, -200, "Below"),
                       button("Close", 0, 200, "Hide"));
}

// Loads the scene into a new World for each test and drives it with scripted controller input, so
// the tests read as presses followed by where the focus went and what was called.
class FocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types must be known before the scene that names them is loaded, and the
        // scene file must be written before that too.
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        FocusProbe::Register(engine::TypeRegistry::global());
        AdjustProbe::Register(engine::TypeRegistry::global());
        dir.write("scenes/Focus.json", scene());
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
        input = world->addSubsystem(std::make_unique<engine::InputSubsystem>());
        nav = &FocusNavigator::of(*world);
        // Names the handler that marks a popup's close button: Close calls Hide, so B can find it.
        nav->setCancelHandlers({"Hide"});
        // Stops here if loading failed, since the next line follows the result of find without a
        // check.
        ASSERT_TRUE(world->loadSceneNow("Focus"));
        probe = world->find("Probe")->getComponent<FocusProbe>();
    }
    /// Plays script lines from the next frame on (f0 is that frame), then `frames` frames.
    void play(const std::string& lines, int frames) {
        auto s = engine::InputScript::parse(lines, "pad");
        ASSERT_TRUE(s) << s.error();
        // Only the script is replaced; a button left down by one call stays down in the next until
        // a script lets it go. The tests of holding rely on this.
        input->setScript(std::move(*s));
        for (int i = 0; i < frames; ++i) world->frame(1.0 / 60.0);
    }
    // Gives an empty string when nothing has the focus, so a failed comparison prints names
    // instead of pointers.
    std::string focused() const {
        GameObject* f = nav->focused();
        return f ? f->name() : "";
    }

    // Declared before world and therefore destroyed after it, so the folder outlives the World
    // that loads from it. The plain pointers below belong to the world and end with it.
    test::TempDir dir;
    std::unique_ptr<engine::World> world;
    engine::InputSubsystem* input = nullptr;
    FocusNavigator* nav = nullptr;
    FocusProbe* probe = nullptr;
};

TEST_F(FocusNavigatorTest, TheFocusGoesToTheNearestElementInTheDirectionPressed) {
    // The first press shows the focus on the element nearest the middle; the next ones move it.
    play("f0 button dpadleft tap\n", 3);
    EXPECT_EQ(focused(), "Middle");
    EXPECT_TRUE(nav->shown());
    EXPECT_EQ(engine::ui::UiSystem::of(*world).focusFrame(), nav->focused());
    struct Step {
        const char* script;
        const char* after;
    };
    // Each step starts where the last one ended, so their order matters. From Right only Hold lies
    // further right; from Hold, Below is level with it while Right is higher up. The stick steps
    // return the axis to 0 so that no direction stays held into the next one.
    const Step steps[] = {
        {"f0 button dpadright tap\n", "Right"},
        {"f0 button dpadright tap\n", "Hold"},                // the nearest that way, if lower
        {"f0 button dpadleft tap\n", "Below"},                // straight left, before Right up the side
        {"f0 axis leftx -0.9\nf2 axis leftx 0\n", "Middle"},  // the stick: nearer than Left
        {"f0 axis lefty 0.2\nf2 axis lefty 0\n", "Middle"},   // a nudge of the stick is no move
        {"f0 button dpaddown tap\nf2 button dpaddown tap\n", "Slider"},  // and nothing under it
    };
    for (const Step& s : steps) {
        play(s.script, 4);
        EXPECT_EQ(focused(), s.after) << s.script;
    }
    // On the slider, left and right change it instead of leaving it.
    play("f0 button dpadright tap\nf2 button dpadright tap\nf4 button dpadleft tap\n", 6);
    EXPECT_EQ(focused(), "Slider");
    // Two steps right and one left: 1 + 1 - 1 = 1.
    EXPECT_EQ(world->find("Menu")->findChild("Slider")->getComponent<AdjustProbe>()->value, 1);
}

TEST_F(FocusNavigatorTest, AHeldDirectionRepeatsAfterAPause) {
    play("f0 button dpadleft tap\n", 2);  // shows Middle
    play("f0 button dpadleft down\n", 2);
    EXPECT_EQ(focused(), "Left");
    // Right goes down on the second frame and is held for 19 frames here, about 0.32 s, in which
    // only the first step may happen.
    play("f0 button dpadleft up\nf1 button dpadright down\n", 20);
    EXPECT_EQ(focused(), "Middle") << "one step at once, then a pause";
    // The empty script releases nothing, so the hold grows to 29 frames, about 0.48 s. The first
    // repeat must fall between the two marks, and a second one must not come yet, or the focus
    // would be on Hold.
    play("", 10);
    EXPECT_EQ(focused(), "Right") << "held on, it walks on";
}

TEST_F(FocusNavigatorTest, APressesAndReleasesAsAFingerWould) {
    // The first press only shows the focus on Middle; the others lead by Right and Below to Hold,
    // the one button with separate press and release handlers.
    play(
        "f0 button dpadright tap\nf2 button dpadright tap\nf4 button dpaddown tap\nf6 button dpadright tap\n",
        8);
    ASSERT_EQ(focused(), "Hold");
    // Five frames of holding must give one press, not one for each frame.
    play("f0 button a down\n", 5);
    EXPECT_EQ(probe->calls["Down"], 1);
    EXPECT_EQ(probe->calls["Up"], 0) << "held while A is";
    play("f0 button a up\n", 2);
    EXPECT_EQ(probe->calls["Up"], 1);
    play("f0 button dpadleft tap\nf2 button a tap\n", 4);
    EXPECT_EQ(focused(), "Below");
    EXPECT_EQ(probe->calls["Below"], 1);
}

TEST_F(FocusNavigatorTest, APopupTakesTheFocusBIsItsCloseButtonAndTheFocusComesBack) {
    play("f0 button dpadright tap\nf2 button dpadright tap\n", 4);
    ASSERT_EQ(focused(), "Right");
    GameObject* popup = world->find("Popup")->findChild("Layer");
    popup->setActive(true);
    play("", 1);
    EXPECT_EQ(focused(), "Close") << "taken at once while the controller is in use";
    // Left would reach the row if it were still open to the focus. The tap of A then presses
    // Close, whose handler only counts, so the popup stays open until the test hides it below.
    play("f0 button dpadleft tap\nf2 button a tap\n", 4);
    EXPECT_EQ(focused(), "Close") << "the buttons under the backdrop are out of reach";
    EXPECT_EQ(probe->calls["Hide"], 1);
    EXPECT_EQ(probe->calls["Left"] + probe->calls["Middle"], 0);
    play("f0 button b tap\n", 2);
    EXPECT_EQ(probe->calls["Hide"], 2) << "B presses the popup's close button";
    // The same press of B must not reach the game as Escape as well.
    EXPECT_EQ(probe->escapes, 0);
    popup->setActive(false);
    // Pressing A proves that the returned focus works, not just that it is shown on Right.
    play("f0 button a tap\n", 2);
    EXPECT_EQ(focused(), "Right") << "given back to where it was";
    EXPECT_EQ(probe->calls["Right"], 1);
    // With no popup, B is Escape.
    play("f0 button b tap\n", 3);
    EXPECT_EQ(probe->escapes, 1);
    EXPECT_EQ(probe->calls["Hide"], 2);
    EXPECT_FALSE(engine::input().key(engine::Key::Escape)) << "and lets go of it again";
}

TEST_F(FocusNavigatorTest, WhileSuspendedTheControllerPlaysTheGameAndTheMouseHidesTheFocus) {
    play("f0 button dpadright tap\n", 2);
    ASSERT_TRUE(nav->shown());
    play("f0 mouse click left 10 10\n", 3);
    EXPECT_FALSE(nav->shown()) << "the pointer took over";
    EXPECT_EQ(engine::ui::UiSystem::of(*world).focusFrame(), nullptr);
    nav->setSuspended(true);
    // Neither the direction nor A may wake the focus or press a button here; only B has an effect,
    // as Escape.
    play("f0 button dpadright tap\nf2 button a tap\nf4 button b tap\n", 6);
    EXPECT_FALSE(nav->shown());
    EXPECT_EQ(probe->calls["Middle"] + probe->calls["Right"], 0);
    EXPECT_EQ(probe->escapes, 1) << "B still backs out";
    // Something drawn above the game takes the focus even so.
    nav->setSuspended(true, 5);
    // The popup's canvas has sort order 10, above the 5 just given, so Close may take the focus
    // and the tap of A while the menu stays out of reach.
    world->find("Popup")->findChild("Layer")->setActive(true);
    play("f0 button a tap\n", 2);
    EXPECT_EQ(focused(), "Close");
    EXPECT_EQ(probe->calls["Hide"], 1);
    // While input is taken, nothing at all.
    nav->setInputTaken(true);
    // Close still stands open, so A would raise Hide and B would raise a count as well if either
    // got through.
    play("f0 button a tap\nf2 button b tap\n", 4);
    EXPECT_EQ(probe->calls["Hide"], 1);
    EXPECT_EQ(probe->escapes, 1);
}

}  // namespace
