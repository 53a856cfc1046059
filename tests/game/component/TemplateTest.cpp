// The monster, item, effect and pool templates load with every asset they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animations.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "game/component/EffectPlayer.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyAnimation.h"
#include "tests/game/support/GameplayWorld.h"

namespace {

// Instantiating a template fails with an error if it cannot be built, and that error is printed. A
// template with no Enemy on its root has nothing more to show than that it loads.
TEST(Templates, LoadWithTheAssetsTheyNameAndTheMonstersFigureCanPlayEveryClip) {
    // Comes before the first instantiate, because a template names its components by type and they
    // have to be known by then.
    gameplay::registerTypes();
    engine::World world(engine::WorldOptions{test::resourceDir()});
    const auto assets = engine::registerRenderAssetKinds(world);  // the kinds hold it weakly
    engine::Animations::of(world);
    for (const std::string path : {"templates/enemy/Monster_City", "templates/enemy/Monster_Hunt",
                                   "templates/items/Energy", "templates/effects/Effect_Claim",
                                   "templates/effects/Effect_BloodExplosion", "templates/pools/Pools"}) {
        auto made = world.instantiate(path);
        ASSERT_TRUE(made) << made.error();
        if (Enemy* e = made.value()->getComponent<Enemy>()) {
            EXPECT_EQ(made.value()->tag(), "Enemy") << path;
            ASSERT_TRUE(e->Anim) << path;
            // The animator sits on the figure's object, which is reached through Anim, and not on
            // the template's root.
            auto* animator = e->Anim->gameObject().getComponent<engine::Animator>();
            ASSERT_TRUE(animator && animator->hasController()) << path;
            // The states are looked up by the names GameEnum::Name gives, so renaming one in the
            // asset or in the enum alone fails here.
            for (auto a : {GameEnum::EnemyAnimation::Idle, GameEnum::EnemyAnimation::Run,
                           GameEnum::EnemyAnimation::Attack, GameEnum::EnemyAnimation::Die})
                EXPECT_TRUE(animator->hasState(GameEnum::Name(a))) << path << " " << GameEnum::Name(a);
        }
    }
}

}  // namespace
