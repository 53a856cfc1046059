// Every map's monsters heard through the real mixer on a loopback device, from where the player
// stands: once provoked and on their way, their own placed sources alone (the map's beds, the
// breathing loops, the flat effects and the player's body all silenced) carry to the player, and
// silencing those sources leaves nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/component/SoundLoop.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/MonsterVoice.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"
#include "kit/manager/SoundManager.h"
#include "tests/content/data/MapWorld.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

std::string nameOf(const testing::TestParamInfo<content_test::Map>& info) {
    return info.param.name;
}

/// The level of what the mixer put out, in dBFS, over both channels.
double rmsDb(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

class MonsterSound : public testing::TestWithParam<content_test::Map> {};

TEST_P(MonsterSound, AProvokedMonsterIsHeardFromThePlayer) {
    const content_test::Map& map = GetParam();
    content_test::MapWorld w(true);
    engine::World& world = w.world();
    world.settings()->setInt(Brasko::SoundManager::kSoundKey, 1);
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{map.id, 0});
    ASSERT_TRUE(world.loadSceneNow("GameScene"));
    test::runFrames(world, 10, kFrame);

    // Every monster carries a voice of its own, placed in the world.
    const auto voices = world.findObjectsOfType<MonsterVoice>();
    ASSERT_FALSE(voices.empty());
    for (MonsterVoice* v : voices) {
        const engine::AudioSource* source = v->Source.get();
        ASSERT_TRUE(source) << v->gameObject().path();
        EXPECT_EQ(source->spatialBlend, 1.0f) << v->gameObject().path();
    }

    // Nothing else is heard: the beds and breathing stop, the effects' manager and the player's
    // own body are switched off.
    for (SoundLoop* loop : world.findObjectsOfType<SoundLoop>()) loop->setEnabled(false);
    if (Brasko::SoundManager* manager = Brasko::SoundManager::Instance())
        manager->gameObject().setActive(false);
    P_Controller& player = P_Controller::Instance();
    if (engine::GameObject* body = player.gameObject().findChild("Body")) body->setActive(false);

    LevelManager::Instance().EnemyChase();
    const auto nearest = [&] {
        float d = std::numeric_limits<float>::max();
        for (Enemy* e : world.findObjectsOfType<Enemy>())
            d = std::min(d, glm::distance(e->transform().position(), player.transform().position()));
        return d;
    };
    for (int f = 0; f < int(25.0 / kFrame) && nearest() > 15.0f; ++f) {
        if (f % int(8.0 / kFrame) == 0) player.BoosterProtect();
        test::runFrames(world, 1, kFrame);
    }
    ASSERT_LE(nearest(), 15.0f) << "no monster came near";
    player.BoosterProtect();
    for (MonsterVoice* v : world.findObjectsOfType<MonsterVoice>()) EXPECT_TRUE(v->IsChasing());

    engine::AudioSystem& audio = *engine::AudioSystem::of(world);
    audio.setCapture(true);
    audio.clearCaptured();
    test::runFrames(world, int(3.0 / kFrame), kFrame);
    const double heard = rmsDb(audio.captured());
    EXPECT_GT(heard, -45.0) << "the monsters, " << nearest() << " m away";

    for (MonsterVoice* v : world.findObjectsOfType<MonsterVoice>())
        if (engine::AudioSource* s = v->Source.get()) s->setEnabled(false);
    test::runFrames(world, int(1.0 / kFrame), kFrame);  // what still rings dies away
    audio.clearCaptured();
    test::runFrames(world, int(1.0 / kFrame), kFrame);
    EXPECT_LT(rmsDb(audio.captured()), heard - 30.0) << "only the monsters' own sources were heard";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MonsterSound, testing::ValuesIn(content_test::kMaps), nameOf);

}  // namespace
