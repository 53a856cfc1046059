// The bot's hands: the keys for a walking direction, the turn limit of the profile, a view that
// lags a frame behind the mouse, and recordings that read back as the very same input.
#include "bot/BotControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/InputRecording.h"
#include "engine/input/InputScript.h"

namespace bot {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using engine::Vec3;

TEST(BotControls, WalksTheWayItMeansWhicheverWayItLooks) {
    struct Case {
        float yaw;
        Vec3 walk;
        std::set<Key> keys;
    };
    const Case cases[] = {
        {0.0f, {0, 0, -1}, {Key::W}},          // ahead
        {0.0f, {1, 0, 0}, {Key::D}},           // right
        {0.0f, {1, 0, -1}, {Key::W, Key::D}},  // ahead and right
        {180.0f, {0, 0, -1}, {Key::S}},        // looking back, running on
        {90.0f, {0, 0, -1}, {Key::D}},         // looking left: the way is to the right
        {-90.0f, {-1, 0, 0.3f}, {Key::S}},     // looking right, going left and a little back
        {0.0f, {0, 0, 0}, {}},                 // standing
    };
    for (const Case& c : cases)
        EXPECT_EQ(BotControls::walkKeys(c.walk, c.yaw), c.keys)
            << c.yaw << " " << c.walk.x << "," << c.walk.z;
}

/// Plays the hands against a view as the game turns it: the motion sent at the start of one
/// frame is in the view the hand sees only two frames later (taken in that frame's update, turned
/// in the next one's).
struct LaggingView {
    Vec2 view{0.0f};
    Vec2 inFlight{0.0f};
    Vec2 degreesPerPixel{0.15f, 0.12f};
    float largestStep = 0.0f;
    float largestOvershoot = 0.0f;

    void play(BotControls& hands, Vec2 target, int frames, double dt) {
        for (int f = 0; f < frames; ++f) {
            Intent intent;
            intent.view = target;
            Vec2 sent{0.0f};
            for (const InputEvent& e : hands.operate(intent, view.x, view.y, dt))
                if (e.type == InputEvent::Type::MouseMotion)
                    sent += Vec2(-e.delta.x * degreesPerPixel.x, -e.delta.y * degreesPerPixel.y);
            const Vec2 before = view;
            view += inFlight;
            inFlight = sent;
            largestStep = std::max(largestStep, glm::length(view - before));
            largestOvershoot = std::max(largestOvershoot, view.x - target.x);
        }
    }
};

TEST(BotControls, TurnsNoFasterThanItsProfileAndSettlesWithoutSwingingPast) {
    for (const char* name : {"capable", "novice"}) {
        const BotProfile profile = *BotProfile::named(name);
        BotControls hands(profile, {0.15f, 0.12f});
        LaggingView v;
        const double dt = 1.0 / 60.0;
        v.play(hands, {120.0f, 10.0f}, 180, dt);
        EXPECT_LE(v.largestStep, profile.turnRate * dt + 0.2f) << name;
        EXPECT_NEAR(v.view.x, 120.0f, 0.2f) << name;
        EXPECT_NEAR(v.view.y, 10.0f, 0.2f) << name;
        EXPECT_LT(v.largestOvershoot, 0.2f) << name;
    }
    // In half a second the capable hand turns 150 degrees, the novice one 90.
    for (const auto& [name, reach] : {std::pair{"capable", 150.0f}, std::pair{"novice", 90.0f}}) {
        BotControls hands(*BotProfile::named(name), {0.15f, 0.12f});
        LaggingView v;
        v.play(hands, {170.0f, 0.0f}, 31, 1.0 / 60.0);
        EXPECT_LE(v.view.x, reach + 0.2f) << name;
        EXPECT_GE(v.view.x, reach - 6.0f) << name;
    }
}

TEST(BotControls, HoldsAttackAndTapsGrenade) {
    BotControls hands(*BotProfile::named("capable"), {0.15f, 0.12f});
    Intent intent;
    intent.attack = true;
    intent.grenade = true;
    intent.walk = {0, 0, -1};
    auto words = [](const std::vector<InputEvent>& events) {
        std::vector<std::string> out;
        for (const InputEvent& e : events) out.push_back(InputRecording::words(e));
        return out;
    };
    EXPECT_EQ(words(hands.operate(intent, 0.0f, 0.0f, 1.0 / 60.0)),
              (std::vector<std::string>{"key E down", "key W down", "key G down"}));
    Intent same = intent;
    same.grenade = false;
    EXPECT_EQ(words(hands.operate(same, 0.0f, 0.0f, 1.0 / 60.0)), (std::vector<std::string>{"key G up"}));
    same.attack = false;
    same.walk = {0, 0, 0};
    EXPECT_EQ(words(hands.operate(same, 0.0f, 0.0f, 1.0 / 60.0)),
              (std::vector<std::string>{"key E up", "key W up"}));
}

TEST(InputRecording, ReadsBackAsTheSameInputFrameByFrame) {
    InputRecording rec;
    rec.add(0, {InputEvent::keyDown(Key::W), InputEvent::mouseMotion({-33.0f, 0.0f})});
    rec.add(3, {InputEvent::mouseMotion({7.0f, -2.0f}), InputEvent::keyUp(Key::W)});
    rec.add(3, {InputEvent::mouseMotion({0.1f, 1e-7f})});
    const std::string text = rec.script("seed 5\nsecond line");
    EXPECT_EQ(text.substr(0, 24), "# seed 5\n# second line\nf");
    const auto script = engine::InputScript::parse(text, "rec");
    ASSERT_TRUE(script) << script.error();
    const auto& steps = script->steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(*steps[0].frame, 0);
    EXPECT_EQ(steps[0].now.front().key, Key::W);
    EXPECT_EQ(*steps[4].frame, 3);
    // Numbers come back bit for bit, so the replayed view turns exactly as the bot's did.
    EXPECT_EQ(steps[4].now.front().delta, Vec2(0.1f, 1e-7f));
    EXPECT_EQ(steps[1].now.front().delta, Vec2(-33.0f, 0.0f));
}

}  // namespace
}  // namespace bot
