/*
 * Runs the confirm dialog from its template and checks its texts, its callbacks and its closing.
 * Each test opens it with Show and then sends taps through the UI system at the place where a
 * button is on screen, so layout, hit testing and click handling take part. Callbacks write into
 * the calls list, which records which of them ran and in what order. IsShow changes during the
 * tap, while the panel is checked only after settle() has given the closing time to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "kit/ui/KitUiTypes.h"
#include "kit/ui/PopupConfirm.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::World;

namespace {

/// The yes/no dialog from its real template, tapped as a player would.
class PopupConfirmTest : public ::testing::Test {
protected:
    // Once for the suite, before any template is built: instantiating looks up component types by
    // name in this registry.
    static void SetUpTestSuite() {
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        registerKitUiTypes(engine::TypeRegistry::global());
    }

    // Each test gets a new world and a new dialog. A template that fails to load ends the test
    // here, before root is used.
    void SetUp() override {
        auto made = world.instantiate("templates/ui/PopupConfirm");
        ASSERT_TRUE(made) << made.error();
        root = made.value();
    }

    // Fetched anew on each use, since every test builds its own dialog.
    PopupConfirm& dialog() { return PopupConfirm::Instance(); }
    // Paths are relative to the template's root object, as in "Panel/ButtonYes/Text".
    GameObject* child(const std::string& path) const { return root->findChild(path); }
    std::string label(const std::string& path) const {
        return child(path)->getComponent<engine::ui::Text>()->text;
    }
    bool open() const { return child("Panel")->activeSelf(); }

    /// Lets the opening animation finish, then taps the centre of the object on screen.
    void tap(const std::string& path) {
        // Half a second of frames. While the panel still moves or grows, its buttons are not yet
        // at their final place.
        test::runFrames(world, 30, 1.0 / 60.0);
        auto node = engine::ui::UiSystem::of(world).nodeOf(*child(path));
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(node && node->visible) << path << " is not on screen";
        // x and y are a corner of the rectangle, z and w its width and height, so half the size is
        // added to reach the centre.
        const engine::Vec4 r = node->screenRect();
        engine::ui::UiSystem::of(world).tap({r.x + r.z / 2.f, r.y + r.w / 2.f});
    }
    // One second of frames, to let the closing animation end before the panel's state is read.
    void settle() { test::runFrames(world, 60, 1.0 / 60.0); }

    // The resource directory is where the template path is looked up.
    World world{engine::WorldOptions{test::resourceDir(), nullptr, 1}};
    GameObject* root = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PopupConfirmTest, ShowFillsTheDialogAndNoWithoutACallOnlyCloses) {
    dialog().Show(
        "MESSAGES", "UNLOCK NEW MAP", [&] { calls.push_back("yes"); }, nullptr);
    EXPECT_TRUE(dialog().PopupBase->IsShow);
    EXPECT_EQ(label("Panel/Title"), "MESSAGES");
    EXPECT_EQ(label("Panel/Message"), "UNLOCK NEW MAP");
    EXPECT_EQ(label("Panel/ButtonYes/Text"), "Yes");
    EXPECT_EQ(label("Panel/ButtonNo/Text"), "No");

    // The null No callback must be skipped without harm, and the tap still has to close the
    // dialog.
    tap("Panel/ButtonNo");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dialog().PopupBase->IsShow);
    EXPECT_FALSE(dialog().YesCallback) << "closing forgets the calls";
    settle();
    EXPECT_FALSE(open());
}

TEST_F(PopupConfirmTest, YesCallsItsCallThenCloses) {
    dialog().Show(
        "MESSAGES", "UNLOCK NEW MAP",
        [&] { calls.push_back(dialog().PopupBase->IsShow ? "open" : "closed"); },
        [&] { calls.push_back("no"); });
    tap("Panel/ButtonYes");
    EXPECT_EQ(calls, std::vector<std::string>{"open"}) << "the call runs before the dialog closes";
    EXPECT_FALSE(dialog().PopupBase->IsShow);
    EXPECT_FALSE(dialog().NoCallback);
    settle();
    EXPECT_FALSE(open());
}

// The order is callback, then close. The inner Show stores the second callback and reopens the
// dialog, then the close that follows the first callback hides it and clears what was just stored,
// so "second" is never recorded.
TEST_F(PopupConfirmTest, AYesCallThatOpensTheDialogAgainIsUndoneByTheClose) {
    dialog().Show(
        "MESSAGES", "FIRST",
        [&] {
            calls.push_back("first");
            dialog().Show(
                "MESSAGES", "SECOND", [&] { calls.push_back("second"); }, nullptr);
        },
        nullptr);
    tap("Panel/ButtonYes");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(dialog().PopupBase->IsShow);
    EXPECT_FALSE(dialog().YesCallback);
    settle();
    EXPECT_FALSE(open());
}

TEST_F(PopupConfirmTest, ACallNotGivenKeepsTheStoredOneUntilTheNextClose) {
    dialog().Show(
        "A", "a", [&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); });
    // Null arguments do not overwrite: the title and message change, while the callbacks of the
    // first Show stay in place.
    dialog().Show("B", "b", nullptr, nullptr);
    tap("Panel/ButtonNo");
    EXPECT_EQ(calls, std::vector<std::string>{"no"});
    // The tap on No has closed the dialog and cleared both callbacks, so this time null leaves
    // nothing to call and the list keeps its single "no".
    dialog().Show("C", "c", nullptr, nullptr);
    tap("Panel/ButtonYes");
    EXPECT_EQ(calls, std::vector<std::string>{"no"}) << "a close forgot them";
}

TEST_F(PopupConfirmTest, LabelsAndButtonsAreResetByTheNextShow) {
    // Show returns the dialog, so the edits can be chained. They must follow Show, which puts
    // labels and buttons back to their defaults.
    dialog().Show("A", "a", nullptr, nullptr).EditTextYes("Buy").EditTextNo("Later").HideNo();
    EXPECT_EQ(label("Panel/ButtonYes/Text"), "Buy");
    EXPECT_EQ(label("Panel/ButtonNo/Text"), "Later");
    EXPECT_FALSE(child("Panel/ButtonNo")->activeSelf());
    dialog().HideYes();
    EXPECT_FALSE(child("Panel/ButtonYes")->activeSelf());

    dialog().Show("B", "b", nullptr, nullptr);
    EXPECT_EQ(label("Panel/ButtonYes/Text"), "Yes");
    EXPECT_EQ(label("Panel/ButtonNo/Text"), "No");
    EXPECT_TRUE(child("Panel/ButtonNo")->activeSelf());
    EXPECT_TRUE(child("Panel/ButtonYes")->activeSelf());
}

// Both callbacks are given, so an empty list proves that the close button goes to neither of them.
TEST_F(PopupConfirmTest, TheCloseButtonClosesWithoutACall) {
    dialog().Show(
        "MESSAGES", "UNLOCK NEW MAP", [&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); });
    tap("Panel/ButtonClose");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dialog().PopupBase->IsShow);
    settle();
    EXPECT_FALSE(open());
    EXPECT_FALSE(child("Fade")->activeSelf());
}

TEST_F(PopupConfirmTest, ItsButtonsShrinkWhileHeld) {
    dialog().Show("MESSAGES", "UNLOCK NEW MAP", nullptr, nullptr);
    test::runFrames(world, 30, 1.0 / 60.0);
    for (const char* path : {"Panel/ButtonYes", "Panel/ButtonNo", "Panel/ButtonClose"}) {
        SCOPED_TRACE(path);
        // Read after the opening frames and before the press, as the size to which the button must
        // return.
        const engine::Vec3 normal = child(path)->transform().localScale();
        auto node = engine::ui::UiSystem::of(world).nodeOf(*child(path));
        ASSERT_TRUE(node && node->visible);
        const engine::Vec4 r = node->screenRect();
        const engine::Vec2 centre{r.x + r.z / 2.f, r.y + r.w / 2.f};
        engine::ui::UiSystem::of(world).pointerDown(0, centre);
        EXPECT_LT(child(path)->transform().localScale().x, normal.x);
        // Releasing at the screen's corner keeps the dialog open, so the next button in the loop
        // can still be pressed.
        engine::ui::UiSystem::of(world).pointerUp(0, {0.f, 0.f});  // lifted off the button: no click
        EXPECT_EQ(child(path)->transform().localScale(), normal);
    }
    EXPECT_TRUE(dialog().PopupBase->IsShow);
}

}  // namespace
