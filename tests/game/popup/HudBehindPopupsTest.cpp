// The HUD buttons behind the end-of-run popups in the real game scene: hidden by each popup's own
// list, and back, with the counter up to date, once a revival gives the run back after the
// banner (whose own list never shows its objects again).
#include <gtest/gtest.h>

#include <string>

#include "game/player/P_Controller.h"
#include "game/popup/PopupLose.h"
#include "game/ui/UI_BeforeLose.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kButtons = "HudButtons/HudButtonsPanel";

TEST(HudBehindPopups, ARevivalAfterTheBannerBringsBackPauseDiamondsAndBoosters) {
    flow::FlowWorld w;
    w.startRun(0);
    w.run(2.0);
    ASSERT_TRUE(w.shown(kButtons));
    ASSERT_EQ(w.text(kButtons + "/PanelDiamond/Value"), "0");

    for (int revival = 1; revival <= 2; ++revival) {
        SCOPED_TRACE(revival);
        P_Controller::Instance().IsDeath = true;  // as a monster's touch leaves the player
        UI_BeforeLose::Instance().Show();
        w.run(2.5);
        ASSERT_TRUE(PopupLose::Instance().PopupBase->IsShow) << "the banner opened the popup";
        EXPECT_FALSE(w.shown(kButtons));
        PopupLose::Instance().OnClickX3();
        w.run(3.0);
        ASSERT_FALSE(P_Controller::Instance().IsDeath) << "the rewarded ad ran and revived the player";
        EXPECT_TRUE(w.shown(kButtons));
        EXPECT_TRUE(w.shown(kButtons + "/ButtonPause"));
        EXPECT_TRUE(w.shown(kButtons + "/Boosters/ButtonSpeed"));
        EXPECT_TRUE(w.shown("HudControls/ButtonAttack"));
        EXPECT_EQ(w.text(kButtons + "/PanelDiamond/Value"), std::to_string(revival))
            << "the counter shows the diamond the revival paid";
    }
}

}  // namespace
