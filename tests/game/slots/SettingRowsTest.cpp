/*
 * Works the settings popup by taps and drags, from the menu and from a paused run, and checks that
 * the stored value, the text and sprites of the row and the running world agree. row() and
 * showTabOf() turn a row's name into its path and its tab; a row outside the Sound page needs its
 * tab shown before it is pressed. Other tests write odd values straight into the store and check
 * what SettingUtils reads from them. The restart tests call make() for a new world on the same
 * profile and expect the earlier choices to be in force.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/render/ViewQuality.h"
#include "engine/ui/UiSystem.h"
#include "game/player/P_Controller.h"
#include "game/utils/SettingUtils.h"
#include "kit/manager/SoundManager.h"
#include "tests/game/support/FlowWorld.h"

namespace {

/// The path of a settings row on its tab's page.
std::string row(const std::string& name) {
    // Says which page holds a row: row("InvertY") gives PopupSettings/Panel/Pages/Play/InvertY. A
    // name missing from the table makes at() throw, so a new row has to be added here before a
    // test can use it.
    static const std::map<std::string, std::string> page{
        {"Music", "Sound"},        {"Sound", "Sound"},    {"Volume", "Sound"},    {"Vibration", "Sound"},
        {"Sensitivity", "Play"},   {"InvertY", "Play"},   {"LeftHanded", "Play"}, {"Captions", "Play"},
        {"Brightness", "Display"}, {"Quality", "Display"}};
    return "PopupSettings/Panel/Pages/" + page.at(name) + "/" + name;
}

/// Shows the page a row is on, by its tab.
void showTabOf(flow::FlowWorld& w, const std::string& name) {
    // Cuts the page's name out of the row's path, so the table in row() stays the one place that
    // knows it: from .../Pages/Play/InvertY it takes Play and taps TabPlay.
    const std::string path = row(name);
    const size_t start = std::string("PopupSettings/Panel/Pages/").size();
    w.tap("PopupSettings/Panel/Tabs/Tab" + path.substr(start, path.find('/', start) - start));
    w.run(0.05);
}

/// The menu with its settings popup open.
class Settings : public ::testing::Test {
protected:
    // Only the menu is started here. The popup is left to open(), so a test can change the store
    // first and see the rows pick it up.
    void SetUp() override {
        w.startIn(Constants::MenuScene);
        w.run(0.1);
    }
    void open() {
        w.tap("MenuUi/ButtonSettings");
        w.run(0.4);
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after it still run and may fail in turn.
        ASSERT_TRUE(w.shown("PopupSettings/Panel"));
    }
    void close() {
        w.tap("PopupSettings/Panel/ButtonClose");
        // The wait lets the popup finish closing before anything beneath it is used.
        w.run(0.7);
    }
    /// Presses a slider's track at a fraction of its width.
    void pressTrack(float fraction, const std::string& slider = "Sensitivity") {
        // The press goes to the UI system as a screen point, not through the path of an object,
        // because its place along the track decides the value.
        auto& ui = engine::ui::UiSystem::of(*w.world);
        const auto node = ui.nodeOf(*w.object(row(slider) + "/Track"));
        ASSERT_TRUE(node);
        const engine::Vec4 r = node->screenRect();
        // The rectangle holds left, top, width and height in x, y, z and w. A fraction of 0.5
        // therefore presses the middle of the track, halfway down its height.
        ui.tap({r.x + fraction * r.z, r.y + r.w / 2});
    }
    flow::FlowWorld w;
};

TEST_F(Settings, TheRowsShowTheStoredSwitchesWhenThePopupOpens) {
    // Music is off and sound on, so a row that read the other's key would show up.
    w.store->setInt("music", 0);
    w.store->setInt("sound", 1);
    w.store->setInt("invert_y", 1);
    w.store->setInt("look_sensitivity", 200);
    open();
    EXPECT_EQ(w.sprite(row("Music") + "/Switch"), "switch_off");
    EXPECT_EQ(w.text(row("Music") + "/State"), "OFF");
    EXPECT_EQ(w.sprite(row("Sound") + "/Switch"), "switch_on");
    EXPECT_EQ(w.text(row("Sound") + "/State"), "ON");
    EXPECT_EQ(w.sprite(row("InvertY") + "/Switch"), "switch_on");
    EXPECT_EQ(w.text(row("InvertY") + "/State"), "ON");
    EXPECT_EQ(w.text(row("Captions") + "/State"), "OFF") << "captions are off until asked for";
    // The sensitivity is stored as a percentage and shown as a factor: 200 reads 2.00x.
    EXPECT_EQ(w.text(row("Sensitivity") + "/Value"), "2.00x");
    // What a fresh install shows of the rest.
    EXPECT_EQ(w.text(row("Vibration") + "/State"), "OFF");
    EXPECT_EQ(w.text(row("LeftHanded") + "/State"), "OFF");
    EXPECT_EQ(w.text(row("Volume") + "/Value"), "100%");
    EXPECT_EQ(w.text(row("Brightness") + "/Value"), "100%");
    EXPECT_EQ(w.text(row("Quality") + "/State"), "HIGH");
}

TEST_F(Settings, TheTabsShowOnePageAtATimeTheFirstOnOpening) {
    open();
    const std::vector<std::string> pages{"Sound", "Play", "Display"};
    // Lists the pages on screen in tab order, so comparing with a list of one name proves both
    // that this page shows and that the others do not.
    auto shownPages = [&] {
        std::vector<std::string> out;
        for (const auto& p : pages)
            if (w.shown("PopupSettings/Panel/Pages/" + p)) out.push_back(p);
        return out;
    };
    EXPECT_EQ(shownPages(), std::vector<std::string>{"Sound"});
    // Starts with a page that is not showing yet and comes back to Sound last, so each tap has a
    // change to make.
    for (const auto& p : {"Display", "Play", "Sound"}) {
        w.tap(std::string("PopupSettings/Panel/Tabs/Tab") + p);
        EXPECT_EQ(shownPages(), std::vector<std::string>{p});
        EXPECT_EQ(w.sprite(std::string("PopupSettings/Panel/Tabs/Tab") + p), "button_solid");
    }
}

TEST_F(Settings, MusicOffStopsTheTracksAndMusicOnStartsTheMenuMusic) {
    Brasko::SoundManager* sound = Brasko::SoundManager::Instance();
    // The menu music has to be playing first, or its absence after the tap would prove nothing.
    ASSERT_TRUE(sound->IsMusicPlay("mfx_menu"));
    open();
    w.tap(row("Music"));
    EXPECT_EQ(w.store->getInt("music"), 0);
    EXPECT_EQ(w.sprite(row("Music") + "/Switch"), "switch_off");
    EXPECT_FALSE(sound->IsMusicPlay("mfx_menu"));
    w.tap(row("Music"));
    EXPECT_EQ(w.store->getInt("music"), 1);
    EXPECT_EQ(w.sprite(row("Music") + "/Switch"), "switch_on");
    // Switching back on must start the track again by itself, without the menu being loaded anew.
    EXPECT_TRUE(sound->IsMusicPlay("mfx_menu"));
}

// A row's name and the key its switch is stored under. Music is left out of the cases because its
// own test also follows what is playing.
struct Switch {
    const char* row;
    const char* key;
};
void PrintTo(const Switch& s, std::ostream* os) {
    *os << s.row;
}

class SettingsSwitch : public Settings, public ::testing::WithParamInterface<Switch> {};

TEST_P(SettingsSwitch, EachTapFlipsTheStoredSwitch) {
    open();
    showTabOf(w, GetParam().row);
    const std::string path = row(GetParam().row);
    // The starting state is read from the store, so the test does not depend on which switches are
    // on by default.
    const bool first = w.store->getInt(GetParam().key) == 1;
    // Two taps, there and back: a switch stored as 0 must go to 1 and then to 0 again, with the
    // sprite and the text following.
    for (bool expected : {!first, first}) {
        w.tap(path);
        EXPECT_EQ(w.store->getInt(GetParam().key), expected ? 1 : 0);
        EXPECT_EQ(w.sprite(path + "/Switch"), expected ? "switch_on" : "switch_off");
        EXPECT_EQ(w.text(path + "/State"), expected ? "ON" : "OFF");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsSwitch,
                         ::testing::Values(Switch{"Sound", "sound"}, Switch{"Vibration", "vibration"},
                                           Switch{"InvertY", "invert_y"}, Switch{"LeftHanded", "left_handed"},
                                           Switch{"Captions", "captions"}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(Settings, TheSliderSetsTheSensitivityFromWhereItIsPressedOrDragged) {
    open();
    showTabOf(w, "Sensitivity");
    struct Press {
        float fraction;
        int stored;
        const char* shown;
    };
    // The track covers 25 to 300. Its middle would be 162.5 and 165 is expected, so the stored
    // value is rounded; a fifth of the way is 25 + 0.2 * 275 = 80.
    for (const Press& p : {Press{0.0f, 25, "0.25x"}, Press{1.0f, 300, "3.00x"}, Press{0.5f, 165, "1.65x"},
                           Press{0.2f, 80, "0.80x"}}) {
        SCOPED_TRACE(p.fraction);
        pressTrack(p.fraction);
        EXPECT_EQ(w.store->getInt("look_sensitivity"), p.stored);
        EXPECT_EQ(w.text(row("Sensitivity") + "/Value"), p.shown);
    }
    // A drag carries on past the track's end and stops at the most sensitive.
    auto& ui = engine::ui::UiSystem::of(*w.world);
    const engine::Vec4 r = ui.nodeOf(*w.object(row("Sensitivity") + "/Track"))->screenRect();
    // Two pixels in from the left edge is still close enough to round to the minimum. Down, move
    // and up share pointer 0, which makes them one drag.
    ui.pointerDown(0, {r.x + 2, r.y + r.w / 2});
    EXPECT_EQ(w.store->getInt("look_sensitivity"), 25);
    // The pointer is now 300 pixels beyond the right end, off the track; the drag must still count
    // and the value stop at 300.
    ui.pointerMove(0, {r.x + r.z + 300, r.y + r.w / 2});
    ui.pointerUp(0, {r.x + r.z + 300, r.y + r.w / 2});
    EXPECT_EQ(w.store->getInt("look_sensitivity"), 300);
    EXPECT_FLOAT_EQ(w.component<engine::ui::Image>(row("Sensitivity") + "/Track/Back/Fill")->fillAmount,
                    1.0f);
}

// A value put into the store by hand and the number it should be read as. An empty value means the
// key is not written at all. StoredPercent uses the same type but treats read partly as a marker.
struct Stored {
    const char* name;
    std::optional<std::variant<long long, std::string>> value;
    int read;
};
void PrintTo(const Stored& s, std::ostream* os) {
    *os << s.name;
}

class StoredSensitivity : public Settings, public ::testing::WithParamInterface<Stored> {};

// What a hand-edited profile holds reads as something the slider can show.
TEST_P(StoredSensitivity, ReadsAsAValueOfTheSlider) {
    // The popup is not opened: the value is read straight through SettingUtils, after the menu has
    // already started.
    if (const auto& v = GetParam().value) {
        if (std::holds_alternative<long long>(*v))
            w.store->setInt(SettingUtils::kLookSensitivityKey, std::get<long long>(*v));
        else
            w.store->setString(SettingUtils::kLookSensitivityKey, std::get<std::string>(*v));
    }
    EXPECT_EQ(SettingUtils::LookSensitivityPercent(), GetParam().read);
}

// Numbers out of range go to the nearer end (0 and -120 to 25, 100000 to 300), while a missing
// value or a text gives the default of 100.
INSTANTIATE_TEST_SUITE_P(Values, StoredSensitivity,
                         ::testing::Values(Stored{"Nothing", std::nullopt, 100},
                                           Stored{"InRange", 140LL, 140}, Stored{"Zero", 0LL, 25},
                                           Stored{"Negative", -120LL, 25}, Stored{"Huge", 100000LL, 300},
                                           Stored{"Text", std::string("fast"), 100}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A run with the settings a player chose in the menu.
TEST(LookSettings, TheCharacterLooksWithTheChosenSensitivityAndTakesAChangeAtOnce) {
    flow::FlowWorld w;
    // Written before the run starts, so the character must pick them up at its start: 200 doubles
    // both speeds and the inversion turns the sign of the pitch.
    w.store->setInt("look_sensitivity", 200);
    w.store->setInt("invert_y", 1);
    w.startRun(0);
    P_Controller& c = P_Controller::Instance();
    EXPECT_FLOAT_EQ(c.CurrentYaw(), 2.0f * c.YawSensitive);
    EXPECT_FLOAT_EQ(c.CurrentPitch(), -2.0f * c.PitchSensitive);

    // The booster is used before the setting changes, so that a walking speed reset while the new
    // look settings are applied would be noticed.
    c.BoosterSpeed();
    const float boosted = c.Character->maxWalkSpeed();
    w.tap("HudButtons/HudButtonsPanel/ButtonPause");
    w.run(0.4);
    w.tap("PopupPause/Panel/Row/ButtonSettings");
    w.run(0.4);
    showTabOf(w, "InvertY");
    w.tap(row("InvertY"));
    // Only the pitch's sign turns back; the factor of 2 and the yaw stay. The run is still paused
    // at this point, so the change did not wait for it to resume.
    EXPECT_FLOAT_EQ(c.CurrentPitch(), 2.0f * c.PitchSensitive);
    EXPECT_FLOAT_EQ(c.CurrentYaw(), 2.0f * c.YawSensitive);
    EXPECT_FLOAT_EQ(c.Character->maxWalkSpeed(), boosted) << "the booster's speed stays";
}

/// The view and the listener as the settings left them.
struct Applied {
    float brightness, renderScale, particles, gain;
};
// Reads the values from the world's own view and mixer and not from the store, so a setting that
// was saved but not applied is caught.
Applied applied(engine::World& world) {
    const engine::ViewQuality& v = engine::ViewQuality::of(world);
    return {v.brightness(), v.renderScale(), v.particleDensity(),
            engine::AudioSystem::of(world)->mixer().listenerGain()};
}

TEST_F(Settings, VolumeBrightnessAndQualityTakeEffectAtOnceAndAfterARestart) {
    // Taken before the popup opens, so these are the values a fresh profile starts with: 1.0
    // throughout.
    const Applied fresh = applied(*w.world);
    EXPECT_FLOAT_EQ(fresh.brightness, 1.0f);
    EXPECT_FLOAT_EQ(fresh.renderScale, 1.0f) << "high quality on a fresh install";
    EXPECT_FLOAT_EQ(fresh.particles, 1.0f);
    EXPECT_FLOAT_EQ(fresh.gain, 1.0f);
    open();
    // Volume lies on the Sound page, which is the one showing when the popup opens, so no tab is
    // needed.
    pressTrack(0.5f, "Volume");
    EXPECT_EQ(w.store->getInt("master_volume"), 50);
    EXPECT_EQ(w.text(row("Volume") + "/Value"), "50%");
    EXPECT_FLOAT_EQ(applied(*w.world).gain, 0.5f) << "the listener's gain, at once";
    EXPECT_EQ(w.store->getInt("music"), 1) << "the music and sound switches stay as they were";
    EXPECT_EQ(w.store->getInt("sound"), 1);

    showTabOf(w, "Brightness");
    pressTrack(1.0f, "Brightness");
    EXPECT_EQ(w.store->getInt("brightness"), 150);
    EXPECT_EQ(w.text(row("Brightness") + "/Value"), "150%");
    // Quality shares the Display page with Brightness, already showing. One tap takes HIGH to LOW,
    // stored as 0, which lowers the render scale to 0.7 and the particles to 0.5.
    w.tap(row("Quality"));
    EXPECT_EQ(w.store->getInt("graphics_quality"), 0);
    EXPECT_EQ(w.text(row("Quality") + "/State"), "LOW");
    Applied now = applied(*w.world);
    EXPECT_FLOAT_EQ(now.brightness, 1.5f);
    EXPECT_FLOAT_EQ(now.renderScale, 0.7f);
    EXPECT_FLOAT_EQ(now.particles, 0.5f);

    // The next launch: a new world, a new audio device, the same profile.
    w.make();
    // The splash is enough: the stored settings must be in force from the first scene, before the
    // menu or its popup exists.
    w.load(Constants::SplashScene);
    w.run(0.1);
    now = applied(*w.world);
    EXPECT_FLOAT_EQ(now.brightness, 1.5f);
    EXPECT_FLOAT_EQ(now.renderScale, 0.7f);
    EXPECT_FLOAT_EQ(now.particles, 0.5f);
    EXPECT_FLOAT_EQ(now.gain, 0.5f);
}

class StoredPercent : public Settings, public ::testing::WithParamInterface<Stored> {};

// A hand-edited profile reads as something the sliders can show.
TEST_P(StoredPercent, ReadsAsAValueOfTheSlider) {
    // Both sliders go through the same case, and their limits and default come from their own
    // Percent, so the test holds when those differ.
    for (const SettingUtils::Percent* p : {&SettingUtils::kBrightness, &SettingUtils::kMasterVolume}) {
        SCOPED_TRACE(std::string(p->key));
        if (const auto& v = GetParam().value) {
            if (std::holds_alternative<long long>(*v))
                w.store->setInt(p->key, std::get<long long>(*v));
            else
                w.store->setString(p->key, std::get<std::string>(*v));
        }
        // The two sliders have different limits, so an extreme read stands for one of them: below
        // 0 means the slider's min, above 1000 its max. Thus -1 becomes p->min, 100000 becomes
        // p->max, and 80 is expected as it is.
        const int read = GetParam().read < 0 ? p->min : GetParam().read > 1000 ? p->max : GetParam().read;
        // With nothing stored the slider's own default is expected, and the 0 given for that case
        // is not used.
        EXPECT_EQ(SettingUtils::GetPercent(*p), GetParam().value ? read : p->fallback);
    }
}

// The text case expects 100 as a plain number, so it holds only while both sliders fall back to
// 100.
INSTANTIATE_TEST_SUITE_P(Values, StoredPercent,
                         ::testing::Values(Stored{"Nothing", std::nullopt, 0}, Stored{"InRange", 80LL, 80},
                                           Stored{"Negative", -120LL, -1}, Stored{"Huge", 100000LL, 100000},
                                           Stored{"Text", std::string("loud"), 100}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Where an element's middle lies across the screen, 0 at the left edge and 1 at the right.
float across(flow::FlowWorld& w, const std::string& path) {
    auto& ui = engine::ui::UiSystem::of(*w.world);
    // Left edge plus half the width, divided by the screen's width: an element 100 wide starting
    // at 850 on a screen of 1000 lies at 0.9.
    const engine::Vec4 r = ui.nodeOf(*w.object(path))->screenRect();
    return (r.x + r.z / 2) / ui.screenSize().x;
}

TEST(LeftHanded, TheHudTradesSidesAtOnceDuringARunAndStaysSoAfterARestart) {
    flow::FlowWorld w;
    w.startRun(50);
    const std::string attack = "HudControls/ButtonAttack", stick = "HudControls/MoveStick",
                      booster = "HudButtons/HudButtonsPanel/Boosters/ButtonSpeed",
                      pause = "HudButtons/HudButtonsPanel/ButtonPause";
    EXPECT_GT(across(w, attack), 0.5f);
    EXPECT_LT(across(w, stick), 0.5f);
    EXPECT_GT(across(w, booster), 0.5f);
    // Kept from before the switch, because the mirrored place is worked out from it: an element at
    // 0.9 must end up at 0.1.
    const float attackAt = across(w, attack), boosterAt = across(w, booster);

    w.tap(pause);
    w.run(0.4);
    w.tap("PopupPause/Panel/Row/ButtonSettings");
    w.run(0.4);
    showTabOf(w, "LeftHanded");
    w.tap(row("LeftHanded"));
    EXPECT_EQ(w.store->getInt("left_handed"), 1);
    // Both popups are closed in turn to get back to the run, so the controls are measured where
    // the player will use them.
    w.tap("PopupSettings/Panel/ButtonClose");
    w.run(0.7);
    w.tap("PopupPause/Panel/ButtonResume");
    w.run(0.7);
    ASSERT_TRUE(w.shown(attack));
    EXPECT_NEAR(across(w, attack), 1.0f - attackAt, 1e-3f) << "mirrored, back in the run";
    EXPECT_GT(across(w, stick), 0.5f);
    EXPECT_NEAR(across(w, booster), 1.0f - boosterAt, 1e-3f);
    // Not everything is mirrored: the pause button must stay on the right half.
    EXPECT_GT(across(w, pause), 0.5f) << "pause and diamonds keep their corner";

    w.make();
    // The same map in a new world, so the places measured in the first run still serve for
    // comparison. Nothing is tapped this time; the stored switch alone must mirror the controls.
    w.startRun(50);
    EXPECT_NEAR(across(w, attack), 1.0f - attackAt, 1e-3f) << "after a restart";
    EXPECT_NEAR(across(w, booster), 1.0f - boosterAt, 1e-3f);
}

}  // namespace
