/*
 * Buys the three boosters of a running level, by tapping their buttons or by controller input, and
 * checks that the effect comes with the rewarded ad and not before it. The fixture starts a run
 * and notes the speed before a purchase; the parameterised cases carry a button, a reward id, a
 * check of the effect and a controller script through the same two tests. Time has to run between
 * a request and its effect, because the ad pays while frames pass. The shield test calls the
 * controller directly instead, so its countdown starts at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/component/P_Magnet.h"
#include "game/player/P_Controller.h"
#include "game/player/P_Protect.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kBoosters = "HudButtons/HudButtonsPanel/Boosters/";
const std::string kCountdown = kBoosters + "ButtonProtect/Time";

class Boosters : public ::testing::Test {
public:
    void SetUp() override {
        w.startRun(0);
        w.run(2.0);  // the ads manager has its rewarded ad
        // Taken before a booster is bought, so that later checks can compare with multiples of it.
        baseSpeed = controller().CurrentSpeed;
    }
    P_Controller& controller() { return P_Controller::Instance(); }
    float walkSpeed() { return controller().Character->maxWalkSpeed(); }
    bool magnetOn() { return controller().Magnet->IsActive(); }
    bool shieldOn() { return controller().Protect->IsProtect(); }
    flow::FlowWorld w;
    float baseSpeed = 0.0f;
};

struct Booster {
    const char* button;
    int rewardId;
    std::function<bool(Boosters&)> applied;
    const char* padPress;  ///< the same request from a controller
};
// GoogleTest finds this overload by argument-dependent lookup and prints the button's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const Booster& b, std::ostream* os) {
    *os << b.button;
}

class EachBooster : public Boosters, public ::testing::WithParamInterface<Booster> {};

TEST_P(EachBooster, AppliesOnlyOnceItsOwnRewardedAdHasPaid) {
    const Booster& b = GetParam();
    w.tap(kBoosters + b.button);
    EXPECT_EQ(AdsManager::Instance().PendingRewardId(), b.rewardId);
    EXPECT_FALSE(b.applied(*this)) << "nothing before the ad has paid";
    // A reward for another screen's request that reaches this booster's callback grants nothing.
    for (int other = AdsRewardID::X3; other <= AdsRewardID::BoosterProtect; ++other)
        if (other != b.rewardId) AdsManager::Instance().RewardCallback(other);
    // By now the callback has come with the ids from X3 to BoosterProtect except this booster's
    // own, so the effect seen after the next wait has to come from its own ad.
    EXPECT_FALSE(b.applied(*this));
    w.run(1.5);
    EXPECT_TRUE(b.applied(*this));
}

TEST_P(EachBooster, ItsControllerButtonAsksForTheSameAdButNotWhilePaused) {
    const Booster& b = GetParam();
    // A pending id of 0 means that no ad was asked for. The same script is played twice, first
    // with time stopped and then running, so the time scale alone makes the difference.
    w.world->setTimeScale(0.0);
    w.play(b.padPress);
    w.run(0.2);
    EXPECT_EQ(AdsManager::Instance().PendingRewardId(), 0) << "over the pause the button is the popup's";
    w.world->setTimeScale(1.0);
    w.play(b.padPress);
    w.run(0.2);
    EXPECT_EQ(AdsManager::Instance().PendingRewardId(), b.rewardId);
    w.run(1.5);
    EXPECT_TRUE(b.applied(*this));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EachBooster,
    ::testing::Values(Booster{"ButtonSpeed", AdsRewardID::BoosterX2Speed,
                              [](Boosters& t) { return t.walkSpeed() == 2 * t.baseSpeed; },
                              "f0 button leftshoulder tap\n"},
                      Booster{"ButtonMagnet", AdsRewardID::BoosterMagnet,
                              [](Boosters& t) { return t.magnetOn(); }, "f0 button rightshoulder tap\n"},
                      Booster{"ButtonProtect", AdsRewardID::BoosterProtect,
                              [](Boosters& t) { return t.shieldOn() && t.w.shown(kCountdown); },
                              "f0 axis lefttrigger 1\nf2 axis lefttrigger 0\n"}),
    [](const auto& info) { return std::string(info.param.button); });

TEST(BoostersWithoutAds, NoAdNoBooster) {
    flow::FlowWorld dry(flow::standIns(sdk::Mode::NoFill));
    dry.startRun(0);
    dry.run(2.0);
    for (const char* b : {"ButtonSpeed", "ButtonMagnet", "ButtonProtect"}) dry.tap(kBoosters + b);
    dry.run(8.0);
    P_Controller& c = P_Controller::Instance();
    EXPECT_EQ(c.Character->maxWalkSpeed(), c.CurrentSpeed);
    EXPECT_FALSE(c.Magnet->IsActive());
    EXPECT_FALSE(c.Protect->IsProtect());
}

// A purchase doubles the current speed, not the base speed: 1, 2, then 4 times.
TEST_F(Boosters, TwoSpeedPurchasesGiveFourTimesTheSpeed) {
    for (int i = 0; i < 2; ++i) {
        w.tap(kBoosters + "ButtonSpeed");
        w.run(2.0);
    }
    EXPECT_EQ(walkSpeed(), 4 * baseSpeed);
}

TEST_F(Boosters, TheShieldCountsDownAndBuyingItAgainStartsItAfresh) {
    controller().BoosterProtect();
    std::vector<std::string> labels;
    for (int s = 0; s < 4; ++s) {
        // Read before the second runs, so the labels belong to 0, 1, 2 and 3 s: 10, 9, 8, 7.
        labels.push_back(w.text(kCountdown));
        w.run(1.0);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"10", "9", "8", "7"}));
    controller().BoosterProtect();
    EXPECT_EQ(w.text(kCountdown), "10");
    // The first shield was 4 s old when the second was bought, so without a fresh start it would
    // end 6 s into this wait. One frame before the full 10 s the label still reads 1, as it rounds
    // up.
    w.run(10.0 - flow::kFrame);
    EXPECT_TRUE(shieldOn()) << "the shield lasts its full time again";
    EXPECT_EQ(w.text(kCountdown), "1");
    w.run(2 * flow::kFrame);
    EXPECT_FALSE(shieldOn());
    EXPECT_FALSE(w.object(kCountdown)->activeSelf());
}

}  // namespace
