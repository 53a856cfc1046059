/*
 * Taps through the menu's two map lists and checks what a tap leads to: a purchase, an offer of
 * free diamonds, or the start of a run. The Menu fixture starts the real menu scene, and slot()
 * turns what a slot shows into one line of text, so whole lists can be compared at once. Results
 * are checked both in the saved data (money, unlocked maps) and on screen (slots, diamond counter,
 * popups). Tests that call make() go on with a new world on the same profile, as a next launch
 * would.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/context/Constants.h"
#include "game/saved/MapModels.h"
#include "game/slots/MapSlot.h"
#include "game/ui/UI_PanelDiamond.h"
#include "kit/manager/SoundManager.h"
#include "kit/ui/PopupConfirm.h"
#include "tests/game/support/FlowWorld.h"

namespace {

// Both prefixes are completed by a slot's position in its list, which is not the map's id: the
// second Hunter slot holds map 51.
const std::string kChase = "MenuUi/PopupMap/Slot_";
const std::string kHunter = "PopupHunter/Panel/Slots/Slot_";

/// The real menu on a fresh profile, started.
class Menu : public ::testing::Test {
protected:
    // The ad behaviour has to be chosen when the world is built, so a derived fixture hands its
    // own configuration up through here.
    explicit Menu(const sdk::StandInConfig& config = flow::standIns()) : w(config) {}
    void SetUp() override {
        w.startIn(Constants::MenuScene);
        w.run(0.1);
    }
    /// What a slot shows, on screen or in a closed popup: its title, then its difficulty
    /// progress or "locked <owned>/<price>".
    std::string slot(const std::string& s) const {
        // Looks at the part's own active flag and not at its parents', which is what lets slot()
        // read a list whose popup is closed. A part that is not found counts as off.
        const auto on = [&](const std::string& part) {
            engine::GameObject* o = w.object(s + part);
            return o && o->activeSelf();
        };
        std::string shown = w.text(s + "/Title") + " ";
        // The lock is looked at first, so a locked slot is described by its price even if its
        // difficulty text is active as well.
        if (on("/Lock")) return shown + "locked " + w.text(s + "/Lock/Price/Text");
        return shown + (on("/Difficulty") ? w.text(s + "/Difficulty") : "(nothing)");
    }
    std::vector<std::string> chase() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) out.push_back(slot(kChase + std::to_string(i)));
        return out;
    }
    std::vector<std::string> hunter() const { return {slot(kHunter + "0"), slot(kHunter + "1")}; }
    // The half second lets the popup or the scene change that the tap started come about before
    // the test looks.
    void openSlot(int i) {
        w.tap(kChase + std::to_string(i));
        w.run(0.5);
    }
    flow::FlowWorld w;
};

TEST_F(Menu, AFreshProfileOffersTheFirstMapAndPricesTheOthers) {
    EXPECT_EQ(chase(),
              (std::vector<std::string>{"CITY Difficulty :0/10", "MAZE locked 0/5", "DEATH ROOM locked 0/10",
                                        "INDUSTRY locked 0/15", "WINTER locked 0/5"}));
    // The hand is a hint on the first slot; it stays until that slot has been tapped once, as the
    // last test of this suite shows.
    EXPECT_TRUE(w.shown(kChase + "0/Hand"));
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "0");
    EXPECT_TRUE(Brasko::SoundManager::Instance()->IsMusicPlay("mfx_menu"));

    // shown() asks whether the popup is on screen, unlike slot(), which reads closed popups too.
    EXPECT_FALSE(w.shown("PopupHunter/Panel"));
    w.tap("MenuUi/ButtonHunter");
    w.run(0.5);
    EXPECT_TRUE(w.shown("PopupHunter/Panel"));
    EXPECT_EQ(hunter(),
              (std::vector<std::string>{"HUNT DOWN XCP-096 locked 0/8", "HUNT DOWN XCP-100 locked 0/8"}));
}

// One amount of money and whether it is enough for the MAZE slot; if not, the free diamonds must
// be offered instead.
struct LockedTap {
    const char* name;
    int money;
    bool confirmOffered;
};
void PrintTo(const LockedTap& c, std::ostream* os) {
    *os << c.name;
}

class MenuLockedTap : public Menu, public ::testing::WithParamInterface<LockedTap> {};

// The price is compared with the total when the slot is pressed.
TEST_P(MenuLockedTap, OffersTheUnlockOrTheFreeDiamonds) {
    w.setMoney(GetParam().money);
    openSlot(1);  // MAZE, 5 diamonds
    // The two popups exclude each other. The limit includes the price itself: with 5 diamonds the
    // purchase is offered, with 4 the reward.
    EXPECT_EQ(w.shown("PopupConfirm/Panel"), GetParam().confirmOffered);
    EXPECT_EQ(w.shown("PopupReward/Panel"), !GetParam().confirmOffered);
    if (GetParam().confirmOffered) {
        EXPECT_EQ(w.text("PopupConfirm/Panel/Title"), "MESSAGES");
        EXPECT_EQ(w.text("PopupConfirm/Panel/Message"), "UNLOCK NEW MAP");
    } else {
        EXPECT_EQ(w.text("PopupReward/Panel/ButtonOffer/Text"), "GET +3");
    }
    EXPECT_EQ(w.money(), GetParam().money) << "nothing is paid by the tap itself";
    // Map 1 is the MAZE slot; it must stay locked until Yes is pressed.
    EXPECT_FALSE(MapModels::IsUnlock(1));
}

INSTANTIATE_TEST_SUITE_P(Money, MenuLockedTap,
                         ::testing::Values(LockedTap{"ExactlyThePrice", 5, true},
                                           LockedTap{"OneShort", 4, false}, LockedTap{"Plenty", 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, YesPaysUnlocksAndRefreshesEveryListNoChangesNothing) {
    w.setMoney(12);
    // A change of zero keeps the total at 12 while going through the counter's own update.
    UI_PanelDiamond::Instance().UpdateDiamond(0);
    openSlot(1);
    // The refusal comes first, so that the purchase below starts from an untouched total and a
    // slot still locked.
    w.tap("PopupConfirm/Panel/ButtonNo");
    w.run(0.5);
    EXPECT_EQ(w.money(), 12);
    EXPECT_FALSE(MapModels::IsUnlock(1));

    openSlot(1);
    w.tap("PopupConfirm/Panel/ButtonYes");
    w.run(0.5);
    EXPECT_FALSE(w.shown("PopupConfirm/Panel"));
    // 12 - 5 = 7. The slots still locked must show the new total against their own price, and it
    // is not capped there: WINTER reads 7/5.
    EXPECT_EQ(w.money(), 7);
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "7");
    EXPECT_EQ(chase(), (std::vector<std::string>{"CITY Difficulty :0/10", "MAZE Difficulty :0/10",
                                                 "DEATH ROOM locked 7/10", "INDUSTRY locked 7/15",
                                                 "WINTER locked 7/5"}));
    // The closed Hunter list heard the change too.
    EXPECT_EQ(hunter(),
              (std::vector<std::string>{"HUNT DOWN XCP-096 locked 7/8", "HUNT DOWN XCP-100 locked 7/8"}));

    // The next launch remembers the purchase.
    w.make();
    w.startIn(Constants::MenuScene);
    w.run(0.1);
    EXPECT_EQ(w.money(), 7);
    EXPECT_EQ(slot(kChase + "1"), "MAZE Difficulty :0/10");
}

// The price takes the whole 8 diamonds, so the other Hunter slot and the MAZE slot must both fall
// back to 0 owned.
TEST_F(Menu, BuyingAHunterMapFromItsPopup) {
    w.setMoney(8);
    w.tap("MenuUi/ButtonHunter");
    w.run(0.5);
    w.tap(kHunter + "1");
    w.run(0.5);
    w.tap("PopupConfirm/Panel/ButtonYes");
    w.run(0.5);
    EXPECT_TRUE(MapModels::IsUnlock(51));
    EXPECT_EQ(hunter(), (std::vector<std::string>{"HUNT DOWN XCP-096 locked 0/8",
                                                  "HUNT DOWN XCP-100 Difficulty :0/10"}));
    EXPECT_EQ(slot(kChase + "1"), "MAZE locked 0/5");
}

// An ad behaviour and the diamonds it should bring; paid also stands for the popup's fate, since 0
// means it stays open.
struct FreeDiamonds {
    const char* name;
    sdk::Mode mode;
    int paid;
};
void PrintTo(const FreeDiamonds& c, std::ostream* os) {
    *os << c.name;
}

class MenuFreeDiamonds : public Menu, public ::testing::WithParamInterface<FreeDiamonds> {
protected:
    // GetParam() is static and gtest sets the parameter before it constructs the fixture, so it
    // can be used here, ahead of the WithParamInterface base.
    MenuFreeDiamonds() : Menu(flow::standIns(GetParam().mode)) {}
};

TEST_P(MenuFreeDiamonds, TheRewardedAdPaysThreeAndClosesThePopupOrPaysNothing) {
    w.run(3.0);  // the ads manager has its rewarded ad (when there is one)
    // With no money the third slot, priced at 10, cannot be bought, so tapping it brings up the
    // free diamonds.
    openSlot(2);
    ASSERT_TRUE(w.shown("PopupReward/Panel"));
    w.tap("PopupReward/Panel/ButtonOffer");
    w.run(3.0);
    EXPECT_EQ(w.money(), GetParam().paid);
    // A paid reward closes the popup; without an ad it stays open and nothing is paid.
    EXPECT_EQ(w.shown("PopupReward/Panel"), GetParam().paid == 0);
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), std::to_string(GetParam().paid));
    // The locked slots in the list follow the reward too, not just the counter.
    EXPECT_EQ(slot(kChase + "1"), "MAZE locked " + std::to_string(GetParam().paid) + "/5");
}

INSTANTIATE_TEST_SUITE_P(Ads, MenuFreeDiamonds,
                         ::testing::Values(FreeDiamonds{"AnAdToWatch", sdk::Mode::Fill, 3},
                                           FreeDiamonds{"NoAd", sdk::Mode::NoFill, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// 3 - 5 would be -2; the total is held at 0 both in the saved money and on the counter.
TEST_F(Menu, TheCounterNeverGoesBelowZero) {
    w.setMoney(3);
    UI_PanelDiamond::Instance().UpdateDiamond(-5);
    EXPECT_EQ(w.money(), 0);
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "0");
}

TEST_F(Menu, StartingAnUnlockedMapCarriesItsOwnerAndTheGunIntoTheLoadingScene) {
    openSlot(0);
    // Half a second after the tap the loading scene is still the active one, so what the tap
    // handed over can be checked before the game opens.
    EXPECT_EQ(w.world->activeSceneName(), Constants::LoadingScene);
    EXPECT_EQ(GameContext::CurrentMapOwner, MapModels::GetOwner(0)) << "the live saved owner";
    EXPECT_EQ(GameContext::CurrentWeaponType, GameEnum::WeaponType::Gun);
    // The tap on the slot stores this flag, and the next launch reads it to leave the hand out.
    EXPECT_EQ(w.store->getInt(MapSlot::kHandClickKey), 1);

    w.make();
    w.startIn(Constants::MenuScene);
    w.run(0.1);
    EXPECT_FALSE(w.shown(kChase + "0/Hand")) << "the hint is gone for good";
}

}  // namespace
