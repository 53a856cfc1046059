/*
 * Drives a PopupBase through its Static, Scale, Position and Fade tween types, then through
 * interrupted and delayed closings, and checks panel and backdrop after a counted number of
 * frames. The fixture builds the objects by hand and gives the popup 0.5 s linear tweens, so four
 * frames of 0.125 s end one tween and each frame covers a quarter of the way. A test sets the
 * tween type and other fields before it calls Show. After that only frames() moves time, so a
 * check right after Show or Hide sees what the call itself did.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "kit/ui/PopupBase.h"
#include "tests/support/TestSupport.h"

using engine::Ease;
using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {

constexpr double kFrame = 0.125;  // exact in binary, like the popups' 0.5 s

// The object must carry an Image, as the result is used unchecked; the fixture gives one to the
// panel and one to the backdrop.
float alphaOf(const GameObject* o) {
    return o->getComponent<engine::ui::Image>()->alpha();
}

/// A popup root holding a PopupBase, its panel and (optionally) its backdrop, all with images;
/// linear eases so values can be read off the clock.
class PopupBaseTest : public ::testing::Test {
protected:
    // Declared first because the objects below are created from it, and so destroyed last. The
    // panel and the backdrop start inactive, so a test that finds one active knows the popup
    // switched it on.
    World world;
    GameObject* root = world.createObject("Popup");
    GameObject* panel = world.createObject("Panel", root, false);
    GameObject* fade = world.createObject("Fade", root, false);
    PopupBase* popup = root->addComponent<PopupBase>();

    // The backdrop begins opaque, so an alpha of 0 right after Show proves that Show itself reset
    // it.
    PopupBaseTest() {
        panel->addComponent<engine::ui::Image>();
        fade->addComponent<engine::ui::Image>()->setColor({0.f, 0.f, 0.f, 1.f});
        popup->PanelMain = panel;
        popup->Fade = fade;
        popup->FadeValue = 0.7f;
        popup->Time = 0.5f;
        // The hidden value comes first, the shown one second. Scale reads the pair as local
        // scales, Position as local positions.
        popup->Stats = {Vec3(0.f), Vec3(1.f)};
        popup->CurveShow = Ease::Linear;
        popup->CurveHide = Ease::Linear;
    }

    void frames(int n) { test::runFrames(world, n, kFrame); }
};

// Clearing the Fade field only detaches the backdrop from the popup; the object lives on and has
// to stay inactive.
TEST_F(PopupBaseTest, StaticWithoutBackdropShowsAndHidesAtOnce) {
    popup->TweenType = PopupTweenType::Static;
    popup->Fade = nullptr;
    popup->Show();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(popup->IsShow);
    EXPECT_FALSE(fade->activeSelf());
    popup->Hide();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(popup->IsShow);
    // No frame has run, so a tween started by either call would still be counted here.
    EXPECT_EQ(engine::Tweens::of(world).count(), 0u);
}

TEST_F(PopupBaseTest, StaticWithBackdropShowsBothAndHidesBoth) {
    popup->TweenType = PopupTweenType::Static;
    popup->Show();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fade->activeSelf());
    popup->Hide();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fade->activeSelf());
}

// A Scale hide takes two periods, one after the other: frames 1 to 4 shrink the panel, frames 5 to
// 8 fade the backdrop. Show runs both in the same four frames.
TEST_F(PopupBaseTest, ScaleGrowsWithTheBackdropAndShrinksBeforeTheBackdropFades) {
    popup->TweenType = PopupTweenType::Scale;
    popup->Show();
    EXPECT_TRUE(popup->IsShow);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vec3(0.f));
    EXPECT_FLOAT_EQ(alphaOf(fade), 0.f);

    // One frame of four: the scale is 0.25 and the backdrop has a quarter of its 0.7, which is
    // 0.175.
    frames(1);
    EXPECT_NEAR(panel->transform().localScale().x, 0.25f, 1e-4f);
    EXPECT_NEAR(alphaOf(fade), 0.7f * 0.25f, 1e-4f);
    frames(3);
    EXPECT_NEAR(panel->transform().localScale().y, 1.f, 1e-4f);
    EXPECT_NEAR(alphaOf(fade), 0.7f, 1e-4f);

    popup->Hide();
    EXPECT_FALSE(popup->IsShow);
    // Three quarters of the shrinking are done, which leaves 1 - 0.75 = 0.25.
    frames(3);
    EXPECT_NEAR(panel->transform().localScale().z, 0.25f, 1e-4f);
    EXPECT_NEAR(alphaOf(fade), 0.7f, 1e-4f) << "the backdrop waits for the panel";
    frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "the panel goes when it has shrunk";
    EXPECT_TRUE(fade->activeSelf());
    // Six frames after Hide the backdrop is halfway through its own period: 0.7 * 0.5 = 0.35.
    frames(2);
    EXPECT_NEAR(alphaOf(fade), 0.35f, 1e-4f);
    EXPECT_TRUE(fade->activeSelf());
    frames(2);
    EXPECT_FLOAT_EQ(alphaOf(fade), 0.f);
    EXPECT_FALSE(fade->activeSelf());
}

TEST_F(PopupBaseTest, PositionSlidesFromAndBackToTheHiddenPlace) {
    popup->TweenType = PopupTweenType::Position;
    popup->Fade = nullptr;
    popup->Stats = {Vec3(0.f, -900.f, 0.f), Vec3(0.f, 30.f, 0.f)};
    // A scale that is neither 0 nor 1 would reveal a Position tween that also writes the scale.
    panel->transform().setLocalScale(Vec3(2.f));
    popup->Show();
    EXPECT_EQ(panel->transform().localPosition(), Vec3(0.f, -900.f, 0.f));
    // A quarter of the 930 units from -900 to 30 is 232.5, which gives -667.5.
    frames(1);
    EXPECT_NEAR(panel->transform().localPosition().y, -667.5f, 1e-3f) << "no snapping to whole units";
    frames(3);
    EXPECT_NEAR(panel->transform().localPosition().y, 30.f, 1e-3f);
    EXPECT_EQ(panel->transform().localScale(), Vec3(2.f)) << "a sliding popup keeps its scale";

    popup->Hide();
    frames(4);
    EXPECT_NEAR(panel->transform().localPosition().y, -900.f, 1e-3f);
    EXPECT_FALSE(panel->activeSelf());
}

// Here the panel's own image is tweened as well, up to FadeValue and not to full opacity, so both
// images end at 0.9.
TEST_F(PopupBaseTest, FadeBringsPanelAndBackdropInAndOutTogether) {
    popup->TweenType = PopupTweenType::Fade;
    popup->FadeValue = 0.9f;
    panel->getComponent<engine::ui::Image>()->setAlpha(1.f);
    popup->Show();
    EXPECT_FLOAT_EQ(alphaOf(panel), 0.f);
    frames(4);
    EXPECT_NEAR(alphaOf(panel), 0.9f, 1e-4f);
    EXPECT_NEAR(alphaOf(fade), 0.9f, 1e-4f);

    popup->Hide();
    // Both fade in the same period, unlike a Scale hide: after three of four frames 0.9 * 0.25 =
    // 0.225 is left of each.
    frames(3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(alphaOf(panel), 0.225f, 1e-4f);
    EXPECT_NEAR(alphaOf(fade), 0.225f, 1e-4f);
    frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "a fading popup closes in one period";
    EXPECT_FALSE(fade->activeSelf());
}

// Exit switches the objects off without cancelling the tween that Show started.
TEST_F(PopupBaseTest, ExitDuringShowHidesAtOnceWhileTheTweenRunsOn) {
    popup->TweenType = PopupTweenType::Scale;
    popup->Show();
    frames(1);
    popup->Exit();
    EXPECT_FALSE(popup->IsShow);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fade->activeSelf());
    // Three frames would finish the tween; the fourth shows that its end does not switch the panel
    // or the backdrop on again.
    frames(4);
    EXPECT_NEAR(panel->transform().localScale().x, 1.f, 1e-4f) << "the tween goes on on the inactive panel";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fade->activeSelf());
}

TEST_F(PopupBaseTest, TweensFollowTheLibrarysClockWhenTheGameIsPaused) {
    struct Case {
        engine::TweenClock clock;
        float scaleAfterPause;
    };
    for (const Case& c : {Case{engine::TweenClock::Scaled, 0.f}, Case{engine::TweenClock::Real, 1.f}}) {
        // Set before Show, so that the tweens it starts run on the clock under test.
        engine::Tweens::of(world).setDefaultClock(c.clock);
        world.setTimeScale(0.0);
        popup->TweenType = PopupTweenType::Scale;
        popup->Show();
        // Five frames are one more than a tween needs: on the real clock it finishes during the
        // pause, on the scaled clock it has not left 0.
        frames(5);
        EXPECT_NEAR(panel->transform().localScale().x, c.scaleAfterPause, 1e-4f)
            << (c.clock == engine::TweenClock::Real ? "real" : "scaled");
        world.setTimeScale(1.0);
        frames(5);
        EXPECT_NEAR(panel->transform().localScale().x, 1.f, 1e-4f);
        // Closes the popup so that the next case starts from a hidden one.
        popup->Exit();
    }
}

TEST_F(PopupBaseTest, TheLatestOfShowAndHideDecidesEvenMidAnimation) {
    // Frames after the first call at which the second comes: while the panel shrinks, while
    // the backdrop fades out afterwards, and (Hide after Show) while the panel still grows.
    struct Case {
        bool showFirst;
        int framesBetween;
    };
    popup->TweenType = PopupTweenType::Scale;
    for (const Case& c : {Case{false, 1}, Case{false, 6}, Case{true, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.showFirst ? "hide " : "show ") << c.framesBetween);
        popup->Show();
        frames(4);
        if (!c.showFirst) popup->Hide();
        // The first Show has already finished growing, so the popup is closed and shown again to
        // have a growing panel for Hide to interrupt.
        if (c.showFirst) {
            popup->Exit();
            popup->Show();
        }
        frames(c.framesBetween);
        if (c.showFirst)
            popup->Hide();
        else
            popup->Show();
        // A whole Scale hide takes 8 frames, so 12 leave time for anything left over from the
        // interrupted call to do its harm before the checks.
        frames(12);
        // The second call decides: Show after Hide must end up shown, Hide after Show hidden.
        const bool up = !c.showFirst;
        EXPECT_EQ(popup->IsShow, up);
        EXPECT_EQ(panel->activeSelf(), up);
        EXPECT_EQ(fade->activeSelf(), up);
        EXPECT_NEAR(panel->transform().localScale().x, up ? 1.f : 0.f, 1e-4f);
        EXPECT_NEAR(alphaOf(fade), up ? 0.7f : 0.f, 1e-4f);
        popup->Exit();
    }
}

TEST_F(PopupBaseTest, CloseLeavesTheOpenStateAndExitsHalfASecondLater) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states = {{"Open", nullptr, 1.0}, {"Close", nullptr, 1.0}};
    auto* animator = root->addComponent<engine::Animator>();
    animator->setController(controller);
    popup->Animator = animator;
    popup->TweenType = PopupTweenType::Static;
    popup->Show();
    // Close moves the animator on only from "Open", so the rest of the test depends on this state.
    ASSERT_EQ(animator->currentState(), "Open");

    popup->Close();
    EXPECT_EQ(animator->currentState(), "Close");
    // Close starts a wait; IsShow stays true until the Exit at its end.
    EXPECT_TRUE(popup->IsShow);
    world.setTimeScale(0.0);
    // Ten frames are 1.25 s of real time, well over the half second, yet none of it counts at time
    // scale 0.
    frames(10);
    EXPECT_TRUE(panel->activeSelf()) << "the wait is in game time";
    world.setTimeScale(1.0);
    // 0.375 s of game time is still short of 0.5 s; the two frames after these bring it to 0.625
    // s.
    frames(3);
    EXPECT_TRUE(panel->activeSelf());
    frames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_FALSE(popup->IsShow);

    // In any other state the controller is left alone; the popup still exits.
    popup->Show();
    popup->Close();
    EXPECT_EQ(animator->currentState(), "Close");
    // 0.75 s, enough for the half-second wait to pass again.
    frames(6);
    EXPECT_FALSE(popup->IsShow);
}

}  // namespace
