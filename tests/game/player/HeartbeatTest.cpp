// The hunted player's heartbeat: off while no monster is provoked, quicker the nearer a provoked
// one comes, silent again once it is dead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/MonsterVoice.h"
#include "game/player/PlayerHeartbeat.h"
#include "game/utils/SoundUtils.h"
#include "tests/game/support/GameplayWorld.h"

namespace {

class Heartbeat : public ::testing::Test {
protected:
    const engine::Vec3 kAt{15.0f, 0.0f, 15.0f};
    void SetUp() override {
        g.loadArena();
        heart = g.addPlayer(kAt).object->addComponent<PlayerHeartbeat>();
        SoundUtils::CueCallback.Add(heart, [this](std::string_view cue) {
            if (cue == PlayerHeartbeat::kCue) ++beats;
        });
        // A monster of its own, standing still: no navigation here.
        engine::GameObject* o = world.createObject("Monster");
        monster = o->addComponent<Enemy>();
        o->addComponent<MonsterVoice>();
    }
    /// Beats heard over `seconds` with the monster `metres` away.
    int beatsAt(float metres, double seconds) {
        monster->transform().setPosition(heart->transform().position() + engine::Vec3(metres, 0.0f, 0.0f));
        beats = 0;
        test::runFrames(world, int(seconds * 60));
        return beats;
    }

    gameplay::GameplayWorld g;
    engine::World& world = g.world();
    PlayerHeartbeat* heart = nullptr;
    Enemy* monster = nullptr;
    int beats = 0;
};

TEST_F(Heartbeat, QuickensAsTheDistanceFalls) {
    // The rate itself: strictly quicker at every step closer, within the range.
    float last = 0.0f;
    for (float d : {39.0f, 30.0f, 20.0f, 12.0f, 8.0f, 5.0f}) {
        const float interval = heart->BeatInterval(d);
        ASSERT_GT(interval, 0.0f) << d;
        if (last > 0.0f) {
            EXPECT_LT(interval, last) << d << " m";
        }
        last = interval;
    }
    EXPECT_FLOAT_EQ(heart->BeatInterval(1.0f), heart->FastInterval);
    EXPECT_FLOAT_EQ(heart->BeatInterval(heart->Range), heart->SlowInterval);
    EXPECT_EQ(heart->BeatInterval(heart->Range + 1.0f), 0.0f);
    EXPECT_EQ(heart->BeatInterval(-1.0f), 0.0f) << "no provoked monster";

    // And heard: a provoked monster far off, then close.
    monster->SetDamage();
    const int far = beatsAt(35.0f, 6.0), near = beatsAt(5.0f, 6.0);
    EXPECT_GE(far, 4);
    EXPECT_GE(near, 2 * far) << far << " beats at 35 m, " << near << " at 5 m";
}

TEST_F(Heartbeat, OffWithoutAProvokedMonster) {
    EXPECT_EQ(beatsAt(5.0f, 3.0), 0) << "a calm monster close by";
    EXPECT_LT(heart->NearestThreat(), 0.0f);
    monster->SetDamage();
    EXPECT_GT(beatsAt(5.0f, 3.0), 0);
    EXPECT_EQ(beatsAt(60.0f, 3.0), 0) << "out of range";
    world.destroy(&monster->gameObject());
    beats = 0;
    test::runFrames(world, 180);
    EXPECT_EQ(beats, 0) << "the monster gone";
}

}  // namespace
