#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "engine/core/Transform.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/ui/UiSystem.h"
#include "game/player/P_Controller.h"
#include "game/utils/SettingUtils.h"
#include "kit/manager/SoundManager.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kRows = "PopupSettings/Panel/Rows/";

/// The menu with its settings popup open.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        w.startIn(Constants::MenuScene);
        w.run(0.1);
    }
    void open() {
        w.tap("MenuUi/ButtonSettings");
        w.run(0.4);
        ASSERT_TRUE(w.shown("PopupSettings/Panel"));
    }
    void close() {
        w.tap("PopupSettings/Panel/ButtonClose");
        w.run(0.7);
    }
    /// Presses the slider's track at a fraction of its width.
    void pressTrack(float fraction) {
        auto& ui = engine::ui::UiSystem::of(*w.world);
        const auto node = ui.nodeOf(*w.object(kRows + "Sensitivity/Track"));
        ASSERT_TRUE(node);
        const engine::Vec4 r = node->screenRect();
        ui.tap({r.x + fraction * r.z, r.y + r.w / 2});
    }
    flow::FlowWorld w;
};

TEST_F(Settings, TheRowsShowTheStoredSwitchesWhenThePopupOpens) {
    w.store->setInt("music", 0);
    w.store->setInt("sound", 1);
    w.store->setInt("invert_y", 1);
    w.store->setInt("look_sensitivity", 200);
    open();
    EXPECT_EQ(w.sprite(kRows + "Music/Switch"), "switch_off");
    EXPECT_EQ(w.sprite(kRows + "Sound/Switch"), "switch_on");
    EXPECT_EQ(w.sprite(kRows + "InvertY/Switch"), "switch_on");
    EXPECT_EQ(w.text(kRows + "InvertY/State"), "ON");
    EXPECT_EQ(w.text(kRows + "Captions/State"), "OFF") << "captions are off until asked for";
    EXPECT_EQ(w.text(kRows + "Sensitivity/Value"), "2.00x");
}

TEST_F(Settings, MusicOffStopsTheTracksAndMusicOnStartsTheMenuMusic) {
    Brasko::SoundManager* sound = Brasko::SoundManager::Instance();
    ASSERT_TRUE(sound->IsMusicPlay("mfx_menu"));
    open();
    w.tap(kRows + "Music");
    EXPECT_EQ(w.store->getInt("music"), 0);
    EXPECT_EQ(w.sprite(kRows + "Music/Switch"), "switch_off");
    EXPECT_FALSE(sound->IsMusicPlay("mfx_menu"));
    w.tap(kRows + "Music");
    EXPECT_EQ(w.store->getInt("music"), 1);
    EXPECT_EQ(w.sprite(kRows + "Music/Switch"), "switch_on");
    EXPECT_TRUE(sound->IsMusicPlay("mfx_menu"));
}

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
    const std::string row = kRows + GetParam().row;
    const bool first = w.store->getInt(GetParam().key) == 1;
    for (bool expected : {!first, first}) {
        w.tap(row);
        EXPECT_EQ(w.store->getInt(GetParam().key), expected ? 1 : 0);
        EXPECT_EQ(w.sprite(row + "/Switch"), expected ? "switch_on" : "switch_off");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsSwitch,
                         ::testing::Values(Switch{"Sound", "sound"}, Switch{"InvertY", "invert_y"},
                                           Switch{"Captions", "captions"}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(Settings, TheSliderSetsTheSensitivityFromWhereItIsPressedOrDragged) {
    open();
    struct Press {
        float fraction;
        int stored;
        const char* shown;
    };
    for (const Press& p : {Press{0.0f, 25, "0.25x"}, Press{1.0f, 300, "3.00x"}, Press{0.5f, 165, "1.65x"},
                           Press{0.2f, 80, "0.80x"}}) {
        SCOPED_TRACE(p.fraction);
        pressTrack(p.fraction);
        EXPECT_EQ(w.store->getInt("look_sensitivity"), p.stored);
        EXPECT_EQ(w.text(kRows + "Sensitivity/Value"), p.shown);
    }
    // A drag carries on past the track's end and stops at the most sensitive.
    auto& ui = engine::ui::UiSystem::of(*w.world);
    const engine::Vec4 r = ui.nodeOf(*w.object(kRows + "Sensitivity/Track"))->screenRect();
    ui.pointerDown(0, {r.x + 2, r.y + r.w / 2});
    EXPECT_EQ(w.store->getInt("look_sensitivity"), 25);
    ui.pointerMove(0, {r.x + r.z + 300, r.y + r.w / 2});
    ui.pointerUp(0, {r.x + r.z + 300, r.y + r.w / 2});
    EXPECT_EQ(w.store->getInt("look_sensitivity"), 300);
    EXPECT_FLOAT_EQ(w.component<engine::ui::Image>(kRows + "Sensitivity/Track/Back/Fill")->fillAmount, 1.0f);
}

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
    if (const auto& v = GetParam().value) {
        if (std::holds_alternative<long long>(*v))
            w.store->setInt(SettingUtils::kLookSensitivityKey, std::get<long long>(*v));
        else
            w.store->setString(SettingUtils::kLookSensitivityKey, std::get<std::string>(*v));
    }
    EXPECT_EQ(SettingUtils::LookSensitivityPercent(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSensitivity,
                         ::testing::Values(Stored{"Nothing", std::nullopt, 100},
                                           Stored{"InRange", 140LL, 140}, Stored{"Zero", 0LL, 25},
                                           Stored{"Negative", -120LL, 25}, Stored{"Huge", 100000LL, 300},
                                           Stored{"Text", std::string("fast"), 100}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A run with the settings a player chose in the menu.
TEST(LookSettings, TheCharacterLooksWithTheChosenSensitivityAndTakesAChangeAtOnce) {
    flow::FlowWorld w;
    w.store->setInt("look_sensitivity", 200);
    w.store->setInt("invert_y", 1);
    w.startRun(0);
    P_Controller& c = P_Controller::Instance();
    EXPECT_FLOAT_EQ(c.CurrentYaw(), 2.0f * c.YawSensitive);
    EXPECT_FLOAT_EQ(c.CurrentPitch(), -2.0f * c.PitchSensitive);

    c.BoosterSpeed();
    const float boosted = c.Character->maxWalkSpeed();
    w.tap("HudButtons/HudButtonsPanel/ButtonPause");
    w.run(0.4);
    w.tap("PopupPause/Panel/Row/ButtonSettings");
    w.run(0.4);
    w.tap(kRows + "InvertY");
    EXPECT_FLOAT_EQ(c.CurrentPitch(), 2.0f * c.PitchSensitive);
    EXPECT_FLOAT_EQ(c.CurrentYaw(), 2.0f * c.YawSensitive);
    EXPECT_FLOAT_EQ(c.Character->maxWalkSpeed(), boosted) << "the booster's speed stays";
}

}  // namespace
