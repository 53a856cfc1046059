/*
 * Exercises the two button looks, Qx_ButtonEvents and Qx_ButtonNoEvents, and the click sounds of
 * Qx_ButtonSound with scenes built from JSON. Pointer input goes through the UI system, or
 * straight to the component where a hit is impossible; frames are then stepped and the button's
 * scale, the playing clips or the sound output are checked. Each load replaces the fixture's
 * world, so pointers taken from an earlier load are no longer valid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/UiSystem.h"
#include "kit/manager/SoundManager.h"
#include "kit/ui/KitUiTypes.h"
#include "kit/ui/Qx_ButtonEvents.h"
#include "kit/ui/Qx_ButtonNoEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/AudioTestClips.h"
#include "tests/support/audio/LoopbackWorld.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Must run before a scene naming these components is loaded. Both suites call it, so in one
// process the types are registered more than once.
void registerTypes() {
    auto& r = engine::TypeRegistry::global();
    engine::ui::registerUiComponents(r);
    engine::registerAudioComponents(r);
    engine::registerPoolComponents(r);
    Brasko::SoundManager::Register(r);
    registerKitUiTypes(r);
}

/// The screen centre, where each scene below puts the button under test.
const Vec2 kCentre{960.f, 540.f};

// One button in the middle of the screen, with the pressed look named in the scene data.
class ButtonLookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerTypes(); }

    // Inserts the look's JSON object and the start scale into the scene as text, so both must be
    // valid JSON. The scale is part of the scene data because the looks read it when the button is
    // created; setting it afterwards would not test that.
    GameObject* load(const std::string& look, const std::string& scale = "[1, 1, 1]") {
        dir.write("scenes/Look.json", R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}],
            "children": [{"name": "Play", "scale": )" +
                                          scale +
                                          R"(, "components": [{"type": "RectTransform", "size": [200, 100]},
              {"type": "Image"}, {"type": "Button"}, )" +
                                          look + "]}]}]}");
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
        ui = &engine::ui::UiSystem::of(*world);
        EXPECT_TRUE(world->loadSceneNow("Look"));
        // One frame runs before any input, so that the new canvas has been updated once when the
        // first pointer event arrives.
        world->frame(1.0 / 60.0);
        return world->find("Hud/Play");
    }
    // Steps of 10 ms by default, fine enough for the tests that look at the scale 0.05 s to 0.12 s
    // after a click.
    void seconds(double s, double dt = 0.01) { test::runFrames(*world, int(s / dt + 0.5), dt); }

    test::TempDir dir;
    std::unique_ptr<engine::World> world;
    engine::ui::UiSystem* ui = nullptr;
};

void expectScale(const GameObject* o, const Vec3& want, const std::string& when) {
    const Vec3 s = o->transform().localScale();
    EXPECT_NEAR(s.x, want.x, 1e-6f) << when;
    EXPECT_NEAR(s.y, want.y, 1e-6f) << when;
    EXPECT_NEAR(s.z, want.z, 1e-6f) << when;
}

TEST_F(ButtonLookTest, AHeldButtonShrinksUntilTheFingerLiftsWhereverItIs) {
    GameObject* play = load(R"({"type": "Qx_ButtonEvents"})");
    ui->pointerDown(0, kCentre);
    expectScale(play, Vec3(0.9f), "held");
    // Leaving the button's area is not a release: the look stays shrunk until this pointer goes
    // up, and the lift reaches it even outside the button.
    ui->pointerMove(0, {10.f, 10.f});
    expectScale(play, Vec3(0.9f), "dragged off, still held");
    ui->pointerUp(0, {10.f, 10.f});
    expectScale(play, Vec3(1.f), "lifted away from the button");
}

TEST_F(ButtonLookTest, AButtonHiddenWhileHeldComesBackAtItsNormalScale) {
    GameObject* play = load(R"({"type": "Qx_ButtonEvents", "Scale": [0.8, 0.7, 1]})", "[1.2, 1.2, 1]");
    ui->pointerDown(-1, kCentre);
    // The configured scale replaces the button's own rather than multiplying it: x is 0.8, not 1.2
    // * 0.8 = 0.96.
    expectScale(play, Vec3(0.8f, 0.7f, 1.f), "held, the configured scale");
    play->setActive(false);
    // Hiding restores the scale at once, without waiting for the pointer. The later release must
    // then leave it at 1.2.
    expectScale(play, Vec3(1.2f, 1.2f, 1.f), "hidden while held");
    play->setActive(true);
    ui->pointerUp(-1, kCentre);
    expectScale(play, Vec3(1.2f, 1.2f, 1.f), "shown again");
}

// The normal scale each look restores, by the scale the button has when it is created.
TEST_F(ButtonLookTest, TheNormalScaleIsTakenOnCreation) {
    struct Case {
        const char* look;
        const char* created;
        Vec3 normal;
    };
    // Both looks turn a zero scale into 1, but they differ for a button created small:
    // Qx_ButtonEvents keeps 0.5, Qx_ButtonNoEvents takes 1. For the latter an x of 0.99 is enough
    // to give 1 on all axes, although y and z are 3.
    const Case cases[] = {
        {"Qx_ButtonEvents", "[1, 1, 1]", Vec3(1.f)},
        {"Qx_ButtonEvents", "[0, 0, 0]", Vec3(1.f)},
        {"Qx_ButtonEvents", "[0.5, 0.5, 1]", Vec3(0.5f, 0.5f, 1.f)},
        {"Qx_ButtonEvents", "[1.5, 2, 1]", Vec3(1.5f, 2.f, 1.f)},
        {"Qx_ButtonNoEvents", "[1, 1, 1]", Vec3(1.f)},
        {"Qx_ButtonNoEvents", "[0, 0, 0]", Vec3(1.f)},
        {"Qx_ButtonNoEvents", "[0.5, 0.5, 1]", Vec3(1.f)},  // taken as created while shrunk
        {"Qx_ButtonNoEvents", "[0.99, 3, 3]", Vec3(1.f)},
        {"Qx_ButtonNoEvents", "[1.5, 2, 1]", Vec3(1.5f, 2.f, 1.f)},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.look) + " created at " + c.created;
        SCOPED_TRACE(what);
        GameObject* play = load(std::string(R"({"type": ")") + c.look + R"("})", c.created);
        // Sent straight to the look: a button of zero scale takes no hits.
        const engine::ui::PointerEventData e;
        if (auto* held = play->getComponent<Qx_ButtonEvents>()) {
            held->onPointerDown(e);
            held->onPointerUp(e);
        } else {
            play->getComponent<Qx_ButtonNoEvents>()->onPointerClick(e);
        }
        // Long enough for the timed shrink of Qx_ButtonNoEvents to end; Qx_ButtonEvents has no
        // wait and was restored by the pointer-up.
        seconds(0.2);
        expectScale(play, c.normal, "after a click");
    }
}

TEST_F(ButtonLookTest, AClickShrinksBrieflyCountedFromTheLatestClick) {
    GameObject* play = load(R"({"type": "Qx_ButtonNoEvents"})");
    ui->pointerDown(0, kCentre);
    expectScale(play, Vec3(1.f), "a press alone is no click");
    ui->pointerUp(0, kCentre);
    expectScale(play, Vec3(0.9f), "clicked");
    // The second tap lands while the first shrink is still running and must restart its time. The
    // button is still small 0.07 s after the second tap and normal 0.12 s after it, so a count
    // from the first click would have ended before the check at 0.13 s.
    seconds(0.06);
    ui->tap(kCentre);
    seconds(0.07);
    expectScale(play, Vec3(0.9f), "0.13 s after the first click, 0.07 s after the second");
    seconds(0.05);
    expectScale(play, Vec3(1.f), "0.12 s after the second click");
}

TEST_F(ButtonLookTest, AClickOnAPausedScreenStillRestoresTheButton) {
    GameObject* play = load(R"({"type": "Qx_ButtonNoEvents"})");
    // With a time scale of 0 no game time passes, so the restore has to be timed by unscaled time;
    // otherwise a button on a pause screen would stay shrunk.
    world->setTimeScale(0.0);
    ui->tap(kCentre);
    seconds(0.15);
    expectScale(play, Vec3(1.f), "0.15 s later, game time stood still");
}

TEST_F(ButtonLookTest, AButtonHiddenDuringItsClickComesBackAtItsNormalScale) {
    GameObject* play = load(R"({"type": "Qx_ButtonNoEvents"})");
    ui->tap(kCentre);
    play->setActive(false);
    expectScale(play, Vec3(1.f), "hidden");
    play->setActive(true);
    // Gives anything left over from the interrupted click time to run out, so the next tap shows
    // whether the button still shrinks and recovers normally.
    seconds(0.2);
    ui->tap(kCentre);
    seconds(0.05);
    expectScale(play, Vec3(0.9f), "a new click after the cut-short one");
    seconds(0.1);
    expectScale(play, Vec3(1.f), "and its release");
}

// A button whose click is bound to one of the click sounds, in a scene with a configured sound
// manager on a loopback device, with a distinct synthetic clip per sound.
class ButtonSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerTypes(); }

    // Builds the whole click path: the Button calls the named handler on Qx_ButtonSound, and the
    // sound manager plays a clip on a player from its child pool. Clips, template and scene are
    // written before the world is created. The handler name goes into the JSON as it stands.
    void load(const std::string& handler) {
        engine::testing::AudioTestClips clips(dir.path() / "sounds");
        clips.sine("sfx_button_low", 300, 0.2);
        clips.sine("sfx_button_high", 1200, 0.2);
        clips.sine("sfx_purchase", 600, 0.2);
        dir.write("sound/sound_pool.json",
                  R"({"name": "sound_pool", "components": [{"type": "AudioSource"}]})");
        dir.write("scenes/Click.json", R"({"objects": [
            {"name": "Camera", "components": [{"type": "AudioListener"}]},
            {"name": "SoundManager", "components": [{"type": "SoundManager", "volume": 0.8,
                "sounds": ["sfx_button_low", "sfx_button_high", "sfx_purchase"]}],
             "children": [{"name": "Pool_Sound", "components": [{"type": "SpawnPool",
                "templates": [{"template": "sound/sound_pool", "preload": 2}]}]}]},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"name": "Buy", "components": [
              {"type": "RectTransform", "size": [200, 100]}, {"type": "Image"}, {"type": "Qx_ButtonSound"},
              {"type": "Button", "onClick": [{"component": "Qx_ButtonSound", "handler": ")" +
                                           handler + R"("}]}]}]}]})");
        store = engine::SettingsStore::open(dir.path() / "prefs.db").valueOr(nullptr);
        world = engine::testing::loopbackWorld(dir.path(), store.get(), true);
        ASSERT_TRUE(world->loadSceneNow("Click"));
        world->frame(1.0 / 60.0);
    }
    /// The clips the sound players taken from the pool play now.
    std::vector<std::string> playing() {
        std::vector<std::string> out;
        for (GameObject* p : world->find("SoundManager/Pool_Sound")->children()) {
            auto* source = p->getComponent<engine::AudioSource>();
            // Players waiting in the pool are inactive and are skipped, so the result has one
            // entry per sound now playing, repeats included.
            if (p->activeSelf() && source && source->isPlaying()) out.push_back(source->clip.name);
        }
        return out;
    }
    // Steps the world for s seconds and gives the loudest sample that reached the loopback device.
    float peakOver(double s) { return engine::testing::peakOver(*world, s); }

    test::TempDir dir;
    // Declared before world, so it is destroyed after it: the world holds a plain pointer to this
    // store.
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
};

TEST_F(ButtonSoundTest, EachClickSoundPlaysItsClipOnlyWhileSoundIsOn) {
    struct Case {
        const char* handler;
        const char* clip;
    };
    const Case cases[] = {{"OnSoundClickLow", "sfx_button_low"},
                          {"OnSoundClickHigh", "sfx_button_high"},
                          {"OnSoundClickPurchase", "sfx_purchase"}};
    // The "sound" switch: absent, then its values; only 1 lets the click be heard.
    const std::pair<int, bool> switches[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        for (const auto& [value, heard] : switches) {
            SCOPED_TRACE(std::string(c.handler) + " with sound=" + std::to_string(value));
            // The world goes first because it uses the store, and the store is closed before load
            // opens the same prefs.db again.
            world.reset();
            store.reset();
            load(c.handler);
            if (value >= 0) {
                store->setInt("sound", value);
            } else {
                // The file is kept between cases, so from the second handler on it can still hold
                // the 2 set last; only deleting the key makes it absent.
                store->deleteKey("sound");
            }
            engine::ui::UiSystem::of(*world).tap(kCentre);
            // Checked in two ways: which clip is playing right after the tap, and whether sound
            // really reaches the output. A silent case must give a peak of exactly 0.
            EXPECT_EQ(playing(), heard ? std::vector<std::string>{c.clip} : std::vector<std::string>{});
            const float peak = peakOver(0.1);
            if (heard) {
                EXPECT_GT(peak, 0.05f);
            } else {
                EXPECT_EQ(peak, 0.0f);
            }
        }
    }
}

TEST_F(ButtonSoundTest, ClicksInQuickSuccessionOverlap) {
    load("OnSoundClickHigh");
    store->setInt("sound", 1);
    engine::ui::UiSystem::of(*world).tap(kCentre);
    // One frame is about 0.017 s and the clip lasts 0.2 s, so the first click is still sounding at
    // the second. Two entries mean the second took its own player instead of restarting the first.
    world->frame(1.0 / 60.0);
    engine::ui::UiSystem::of(*world).tap(kCentre);
    EXPECT_EQ(playing(), (std::vector<std::string>{"sfx_button_high", "sfx_button_high"}));
}

TEST_F(ButtonSoundTest, AClickWithoutASoundManagerIsSilent) {
    load("OnSoundClickLow");
    store->setInt("sound", 1);
    // Silence is measured at the output here, because playing() looks up the pool beneath the
    // SoundManager object and would find none. The tap itself must also get by without a manager.
    world->destroy(world->find("SoundManager"));
    world->frame(1.0 / 60.0);
    engine::ui::UiSystem::of(*world).tap(kCentre);
    EXPECT_EQ(peakOver(0.1), 0.0f);
}

}  // namespace
