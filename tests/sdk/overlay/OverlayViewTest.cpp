/*
 * Runs an OverlayView in a real engine world and checks the interface it builds from the state of
 * an OverlayPresenter. Requests go to the presenter, run() moves presenter and world on frame by
 * frame, and the view's nodes are then read from the interface dump by path. Taps go the other
 * way: through the interface's hit test to the view and the presenter, whose callbacks append to
 * `events`. A change in the presenter shows in the nodes only after a world frame, which is why
 * many checks follow run(0.0).
 */
#include "sdk/overlay/OverlayView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "sdk/overlay/OverlayPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Vec2;
using sdk::AdFormat;
using sdk::ConsentChoice;
using sdk::overlay::OverlayPresenter;
using sdk::overlay::OverlayView;

// One frame at 60 per second, used for presenter and world alike so that they keep in step.
constexpr double kFrame = 1.0 / 60.0;

/// A world with the overlay view of a presenter on it; what the presenter reports back to the
/// stand-ins is written to `events`.
struct OverlayWorld {
    engine::World world{engine::WorldOptions{test::resourceDir()}};
    OverlayPresenter presenter;
    // Owned by the world, which received it through addSubsystem.
    OverlayView* view = nullptr;
    std::vector<std::string> events;

    // Component types are registered and the screen size set before the view is added. At the
    // default size the view's rectangles in screen pixels equal the layout's own numbers; other
    // sizes scale or shift them.
    explicit OverlayWorld(Vec2 screen = {1920, 1080}) {
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        engine::ui::UiSystem::of(world).setScreenSize(screen);
        view = world.addSubsystem(std::make_unique<OverlayView>(presenter));
    }

    // Shows an ad that reports into `events`. Closing it before runSeconds have passed gives
    // "closed early", even when the close button was already there: an interstitial of 3.0 s
    // closed at 2.5 s is early. The callbacks capture this, so an OverlayWorld must not be moved.
    void showFullScreen(AdFormat format, double runSeconds, double closeSeconds) {
        sdk::FullScreenRequest r;
        r.format = format;
        r.runSeconds = runSeconds;
        r.closeButtonSeconds = closeSeconds;
        r.creative = {42, "Night vision goggles", "Owl Optics"};
        presenter.showFullScreen(
            r, [this](bool ranToEnd) { events.push_back(ranToEnd ? "closed at end" : "closed early"); },
            [this] { events.push_back("clicked"); });
    }
    // Unlike a full-screen ad, an inline one gets no callbacks here, so tapping it adds nothing to
    // `events`.
    void showInline(AdFormat format, const std::string& unit, sdk::ScreenPosition position) {
        sdk::InlineRequest r;
        r.format = format;
        r.unitId = unit;
        r.position = position;
        r.creative = {7, "Flashlights for the brave", "Lumen"};
        presenter.showInline(r);
    }
    void showConsent() {
        presenter.showConsentForm(ConsentChoice::Consent, 0.0, [this](ConsentChoice c) {
            events.push_back(c == ConsentChoice::Consent ? "consent" : "no consent");
        });
    }
    /// Real time passes for the presenter as the runtime would move it, one frame at a time.
    void run(double seconds) {
        // The small margin absorbs rounding in the summed frame times; without it, half a second
        // could take 31 steps instead of 30.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            presenter.advance(kFrame);
            world.frame(kFrame);
        }
        // One more world frame without presenter time, so the view catches up with the final
        // state. It also makes run(0.0) useful: the loop is skipped and exactly this frame runs.
        world.frame(kFrame);
    }
    // Looks up one node by its path below the overlay's root, or gives a null JSON value when
    // there is none. Each call takes a fresh dump, so a result kept from before a frame does not
    // follow later changes. The const_cast is there because UiSystem::of takes a non-const world.
    nlohmann::json node(const std::string& path) const {
        const nlohmann::json dump = engine::ui::UiSystem::of(const_cast<engine::World&>(world)).dump();
        for (const auto& n : dump["nodes"])
            if (n["path"] == std::string(OverlayView::kRootName) + "/" + path) return n;
        return nullptr;
    }
    // A node that does not exist counts as not visible, so the lists of hidden paths may name
    // parts that were never built.
    bool visible(const std::string& path) const {
        nlohmann::json n = node(path);
        return !n.is_null() && n["visible"].get<bool>();
    }
    /// A tap in the middle of the element, through the interface's hit test.
    void tap(const std::string& path) {
        nlohmann::json n = node(path);
        // A failed ASSERT leaves only this helper; the test goes on with its remaining checks.
        ASSERT_TRUE(visible(path)) << path << " is not on screen";
        // The tap goes to whatever lies on top at that point, so an element covered by another
        // does not receive it. The frame after it lets the view show the outcome.
        engine::ui::UiSystem::of(world).tap(Vec2(n["center"][0].get<float>(), n["center"][1].get<float>()));
        world.frame(kFrame);
    }
};

TEST(OverlayViewTest, EachOverlayStateShowsItsPartsAndTapsReachThePresenter) {
    struct Case {
        const char* what;
        std::function<void(OverlayWorld&)> show;
        // Time that passes between showing the overlay and looking at it.
        double seconds;
        // Both lists are checked before the tap.
        std::vector<std::string> shown, hidden;
        std::vector<std::pair<std::string, std::string>> texts;  // path, text
        // A plain pointer, so the cases write the path out as a literal; one taken from a string
        // built with `fs` would dangle once that temporary was gone.
        const char* tap;                                         // null for none
        std::vector<std::string> events;
        // Whether a full-screen ad is still up after the tap, or after the checks when there is
        // none.
        bool fullScreenAfter;
    };
    const std::string fs = "FullScreen/";
    // Seconds left are rounded up in the texts: 2.0 - 0.5 = 1.5 reads "2", the app-open ad's 1.5 -
    // 1.0 = 0.5 reads "1", and the rewarded ad's 5.0 - 2.1 = 2.9 reads "3 s". Countdown and Close
    // take turns: Close replaces Countdown when the close delay is over.
    const Case cases[] = {
        {"interstitial during its countdown",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0); },
         0.5,
         {fs + "AdLabel", fs + "Countdown", fs + "Creative/Headline"},
         {fs + "Close", fs + "Progress", "Consent"},
         {{fs + "Countdown/Seconds", "2"},
          {fs + "Status", "Close in 2"},
          {fs + "AdLabel/Text", "AD"},
          {fs + "Creative/Headline", "Night vision goggles"},
          {fs + "Creative/Advertiser", "Owl Optics"}},
         "FullScreen/Countdown",
         {},
         true},
        {"interstitial after its countdown",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0); },
         2.5,
         {fs + "Close", fs + "Close/Icon"},
         {fs + "Countdown"},
         {{fs + "Status", ""}},
         "FullScreen/Close",
         {"closed early"},
         false},
        {"a tap on the ad itself",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0); },
         2.5,
         {fs + "Creative"},
         {},
         {},
         "FullScreen/Creative",
         {"clicked"},
         true},
        {"rewarded watched to the end",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::Rewarded, 4.0, 4.0); },
         4.2,
         {fs + "Close", fs + "Progress/Fill"},
         {fs + "Countdown"},
         {{fs + "Status", "Reward earned"}, {fs + "Creative/Format", "Rewarded"}},
         "FullScreen/Close",
         {"closed at end"},
         false},
        {"rewarded closed early",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::Rewarded, 5.0, 1.0); },
         2.1,
         {fs + "Close", fs + "Progress"},
         {},
         {{fs + "Status", "Reward in 3 s"}},
         "FullScreen/Close",
         {"closed early"},
         false},
        {"app-open",
         [](OverlayWorld& w) { w.showFullScreen(AdFormat::AppOpen, 3.0, 1.5); },
         1.0,
         {fs + "AdLabel", fs + "Countdown"},
         {fs + "Close", fs + "Progress"},
         {{fs + "Creative/Format", "Welcome back"}, {fs + "Countdown/Seconds", "1"}},
         nullptr,
         {},
         true},
        {"banner",
         [](OverlayWorld& w) {
             w.showInline(AdFormat::Banner, "banner-unit", sdk::ScreenPosition::BottomCenter);
         },
         0.0,
         {"Inline/banner-unit/Card", "Inline/banner-unit/Card/AdLabel"},
         {"FullScreen", "Consent"},
         {{"Inline/banner-unit/Card/Headline", "Flashlights for the brave"},
          {"Inline/banner-unit/Card/AdLabel/Text", "AD"}},
         "Inline/banner-unit/Card",
         {},
         false},
        {"medium rectangle",
         [](OverlayWorld& w) { w.showInline(AdFormat::MRec, "mrec-unit", sdk::ScreenPosition::CenterLeft); },
         0.0,
         {"Inline/mrec-unit/Card"},
         {"FullScreen"},
         {},
         nullptr,
         {},
         false},
        {"consent dialog, declined",
         [](OverlayWorld& w) { w.showConsent(); },
         0.0,
         {"Consent/Panel/Title", "Consent/Panel/Consent", "Consent/Panel/DoNotConsent"},
         {"FullScreen"},
         {{"Consent/Panel/Title", "Your privacy"},
          {"Consent/Panel/Consent/Text", "Consent"},
          {"Consent/Panel/DoNotConsent/Text", "Do not consent"}},
         "Consent/Panel/DoNotConsent",
         {"no consent"},
         false},
        {"consent dialog over an ad takes the tap",
         [](OverlayWorld& w) {
             // A close delay of zero puts the ad's Close button on screen at once, below the
             // dialog. The tap must answer the dialog and leave the ad up, without a "clicked" or
             // "closed" line.
             w.showFullScreen(AdFormat::Interstitial, 3.0, 0.0);
             w.showConsent();
         },
         0.0,
         {"Consent/Panel", fs + "Close"},
         {},
         {},
         "Consent/Panel/Consent",
         {"consent"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case, so no overlay or event carries over.
        OverlayWorld w;
        c.show(w);
        w.run(c.seconds);
        for (const auto& p : c.shown) EXPECT_TRUE(w.visible(p)) << p;
        for (const auto& p : c.hidden) EXPECT_FALSE(w.visible(p)) << p;
        for (const auto& [path, text] : c.texts) EXPECT_EQ(w.node(path)["text"], text) << path;
        // Taps come after all checks of the first state, since they may close what was being
        // checked.
        if (c.tap) w.tap(c.tap);
        EXPECT_EQ(w.events, c.events);
        // View and presenter are asked separately: the ad has to be gone from the screen and from
        // the state behind it.
        EXPECT_EQ(w.visible("FullScreen"), c.fullScreenAfter);
        EXPECT_EQ(w.presenter.fullScreen() != nullptr, c.fullScreenAfter);
        EXPECT_FALSE(w.visible("Consent")) << "an answered dialog is gone";
        // Covers taps that report nothing, such as one on a running countdown or on a banner; the
        // tapped element must still be there.
        if (c.tap && c.events.empty()) {
            EXPECT_TRUE(w.visible(c.tap)) << "a refused tap leaves the overlay as it was";
        }
    }
}

TEST(OverlayViewTest, TheRewardBarFollowsTheAdAndTheBannerComesBackAfterIt) {
    OverlayWorld w;
    w.showInline(AdFormat::Banner, "b", sdk::ScreenPosition::BottomCenter);
    w.showFullScreen(AdFormat::Rewarded, 4.0, 4.0);
    w.run(1.0);
    // 1.0 of 4.0 s gives a quarter of the bar. The tolerance of 0.01 is 0.04 s of this ad, a
    // little over two frames.
    EXPECT_NEAR(w.node("FullScreen/Progress/Fill")["fillAmount"].get<float>(), 0.25f, 0.01f);
    w.run(1.1);
    // 2.1 of 4.0 s is 0.525, and the 1.9 s left are rounded up to "2 s" in the status.
    EXPECT_NEAR(w.node("FullScreen/Progress/Fill")["fillAmount"].get<float>(), 0.525f, 0.01f);
    EXPECT_EQ(w.node("FullScreen/Status")["text"], "Reward in 2 s");
    // Brings the total to 4.1 s, past both the run and the close delay, so the button is there and
    // the ad counts as watched to its end.
    w.run(2.0);
    w.tap("FullScreen/Close");
    EXPECT_EQ(w.events, std::vector<std::string>{"closed at end"});
    EXPECT_TRUE(w.visible("Inline/b/Card"));

    // A second ad after the first gets a fresh view of its own state.
    w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0);
    // No time passes, so the new ad is seen at the very start of its countdown.
    w.run(0.0);
    EXPECT_TRUE(w.visible("FullScreen/Countdown"));
    EXPECT_FALSE(w.visible("FullScreen/Progress"));

    w.presenter.hideInline("b");
    w.run(0.0);
    // Hiding an inline ad removes its node altogether; a merely invisible one would still be found
    // in the dump.
    EXPECT_TRUE(w.node("Inline/b").is_null());
}

TEST(OverlayViewTest, OverlaysKeepTheirPlaceOnEveryScreenAndSitAboveTheGame) {
    struct Case {
        Vec2 screen;
        std::vector<float> close, banner, mrec, panel;  // x, y, w, h in screen pixels
    };
    // 720 / 1080: the smaller screen has the same proportions, so every number shrinks by this
    // factor.
    const float t = 2.f / 3.f;
    // On the wider screen sizes stay and positions follow their anchors. The extra 480 pixels move
    // the close button from 1792 to 2272, the banner is centred at (2400 - 728) / 2 = 836 and the
    // panel at (2400 - 1040) / 2 = 680, while the left-hand rectangle keeps x = 0.
    const Case cases[] = {
        {{1920, 1080}, {1792, 32, 96, 96}, {596, 990, 728, 90}, {0, 415, 300, 250}, {440, 240, 1040, 600}},
        {{2400, 1080}, {2272, 32, 96, 96}, {836, 990, 728, 90}, {0, 415, 300, 250}, {680, 240, 1040, 600}},
        {{1280, 720},
         {1792 * t, 32 * t, 96 * t, 96 * t},
         {596 * t, 990 * t, 728 * t, 90 * t},
         {0, 415 * t, 300 * t, 250 * t},
         {440 * t, 240 * t, 1040 * t, 600 * t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        OverlayWorld w(c.screen);
        // With no close delay the button exists in the first frame, so one run(0.0) is enough to
        // measure all four overlays together.
        w.showFullScreen(AdFormat::Interstitial, 3.0, 0.0);
        w.showInline(AdFormat::Banner, "b", sdk::ScreenPosition::BottomCenter);
        w.showInline(AdFormat::MRec, "m", sdk::ScreenPosition::CenterLeft);
        w.showConsent();
        w.run(0.0);
        for (auto [path, rect] : {std::pair{"FullScreen/Close", c.close},
                                  {"Inline/b/Card", c.banner},
                                  {"Inline/m/Card", c.mrec},
                                  {"Consent/Panel", c.panel}})
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(w.node(path)["rect"][i].get<float>(), rect[size_t(i)], 0.05f) << path << " " << i;
        // The banner's strip spans the screen, in the unit's colour (here fully transparent).
        EXPECT_NEAR(w.node("Inline/b/Background")["rect"][2].get<float>(), c.screen.x, 0.05f);
        EXPECT_EQ(w.node("Inline/b/Background")["color"][3], 0.0);
    }

    OverlayWorld w;
    engine::GameObject* game = w.world.createObject("GameHud");
    // Gives the game a canvas with a sort order of its own, which the overlay still has to lie
    // above.
    game->addComponent<engine::ui::Canvas>()->sortOrder = 100;
    engine::GameObject* button = w.world.createObject("Pause", game);
    // Fills the screen, so a point the overlay leaves free must hit this button.
    button->addComponent<engine::ui::RectTransform>()->stretch();
    button->addComponent<engine::ui::Image>();
    w.showInline(AdFormat::Banner, "b", sdk::ScreenPosition::BottomCenter);
    w.run(0.0);
    auto& ui = engine::ui::UiSystem::of(w.world);
    // The card spans x 596 to 1324 and y 990 to 1080 at this size, so the point is well inside it.
    EXPECT_EQ(ui.hitTest(Vec2(960, 1030))->name(), "Card") << "the banner takes taps on it";
    EXPECT_EQ(ui.hitTest(Vec2(960, 540)), button) << "the rest of the screen stays the game's";
    w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0);
    w.run(0.0);
    // Near the left edge the hit is the FullScreen node itself, not one of its children: the ad
    // takes taps over the empty space too.
    EXPECT_EQ(ui.hitTest(Vec2(100, 540))->name(), "FullScreen") << "a full-screen ad blocks the game";
}

TEST(OverlayViewTest, TheOverlayIsRebuiltWhenSomethingDestroysIt) {
    OverlayWorld w;
    w.showFullScreen(AdFormat::Interstitial, 3.0, 2.0);
    w.run(0.0);
    // Only good until the destruction below; afterwards the root has to be asked for again.
    engine::GameObject* root = w.view->root();
    ASSERT_NE(root, nullptr);
    w.world.destroy(root);
    w.run(0.0);  // destroyed at the end of this frame
    // The first frame ends with the tree gone, so the view needs this second one to build it
    // again.
    w.run(0.0);
    ASSERT_NE(w.view->root(), nullptr);
    EXPECT_TRUE(w.visible("FullScreen/Countdown"));
    // The countdown lives in the presenter and goes on across the rebuild. After 2.1 s the 2.0 s
    // delay is over but the 3.0 s run is not, hence "closed early".
    w.run(2.1);
    w.tap("FullScreen/Close");
    EXPECT_EQ(w.events, std::vector<std::string>{"closed early"});
}

}  // namespace

namespace {

// With a controller alone: the consent dialog's choices take the focus and A picks one; B closes
// a full-screen ad once its close button shows.
TEST(OverlayViewTest, AControllerAnswersTheConsentAndBacksOutOfAnAd) {
    OverlayWorld w;
    auto* input = w.world.addSubsystem(std::make_unique<engine::InputSubsystem>());
    engine::ui::FocusNavigator& nav = engine::ui::FocusNavigator::of(w.world);
    // Replaces the input script and runs the world long enough to play it; 0.1 s is about six
    // frames, which covers the steps at f0 and f2. A script that does not parse fails here, but
    // the ASSERT leaves only this lambda.
    auto play = [&](const std::string& lines, double seconds) {
        auto script = engine::InputScript::parse(lines, "pad");
        ASSERT_TRUE(script) << script.error();
        input->setScript(std::move(*script));
        w.run(seconds);
    };
    w.showConsent();
    w.run(0.1);
    // The expected answer is read from the layout, so the test holds whichever of the two buttons
    // is on the right.
    const std::string right =
        w.node("Consent/Panel/Consent")["center"][0] > w.node("Consent/Panel/DoNotConsent")["center"][0]
            ? "consent"
            : "no consent";
    // Two separate presses, two frames apart. Whether the first one only gives the dialog focus or
    // already moves it, the second leaves it on the right-hand button.
    play("f0 button dpadright tap\nf2 button dpadright tap\n", 0.1);
    ASSERT_TRUE(nav.focused());
    EXPECT_EQ(nav.focused()->parent()->name(), "Panel") << "the dialog's buttons, nothing under it";
    play("f0 button a tap\n", 0.1);
    EXPECT_EQ(w.events, std::vector<std::string>{right});
    EXPECT_FALSE(w.visible("Consent"));

    // Forgets the consent answer, so the last comparison sees the ad's events alone.
    w.events.clear();
    w.showFullScreen(AdFormat::Interstitial, 3.0, 1.0);
    w.run(0.5);
    // About 0.5 to 0.6 s into an ad whose close button comes at 1.0 s, so B must do nothing.
    play("f0 button b tap\n", 0.1);
    EXPECT_TRUE(w.presenter.fullScreenShowing()) << "no close button yet";
    w.run(1.0);
    // Now past 1.5 s: the button is there, and with a run of 3.0 s the close still counts as
    // early.
    play("f0 button b tap\n", 0.1);
    EXPECT_EQ(w.events, std::vector<std::string>{"closed early"});
    EXPECT_FALSE(w.presenter.fullScreenShowing());
}

}  // namespace
