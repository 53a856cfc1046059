#include "game/component/FollowCamera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

namespace {

void expectAt(const engine::GameObject* o, const engine::Vec3& p) {
    const engine::Vec3 at = o->transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4f);
    EXPECT_NEAR(at.y, p.y, 1e-4f);
    EXPECT_NEAR(at.z, p.z, 1e-4f);
}

// Snow over the player: it goes where the view goes, the view being the camera the renderer draws
// from (enabled, highest depth), keeps its own turn, and stays put when there is no view at all.
TEST(FollowCamera, StaysOverTheViewTheRendererDrawsFrom) {
    test::TempDir dir;
    auto store = engine::SettingsStore::open(dir.path() / "prefs.db").valueOr(nullptr);
    engine::World world(engine::WorldOptions{test::resourceDir(), store.get()});

    engine::GameObject* low = world.createObject("LowCamera");
    low->transform().setPosition({100, 0, 0});
    low->addComponent<engine::Camera>()->depth = 0;
    engine::GameObject* player = world.createObject("Player");
    engine::GameObject* eye = world.createObject("Eye", player);
    eye->transform().setLocalPosition({0, 1.6f, 0});
    auto* view = eye->addComponent<engine::Camera>();
    view->depth = 2;
    engine::GameObject* top = world.createObject("Unused");
    top->addComponent<engine::Camera>()->depth = 5;
    top->setActive(false);

    engine::GameObject* snow = world.createObject("Snow");
    snow->transform().setEulerAngles({0, 30, 0});
    snow->addComponent<FollowCamera>()->offset = {0, 5, 1};
    test::runFrames(world, 2);
    expectAt(snow, {0, 6.6f, 1});

    player->transform().setPosition({12, 0, -30});
    player->transform().setEulerAngles({0, 90, 0});
    test::runFrames(world, 1);
    expectAt(snow, {12, 6.6f, -29});
    EXPECT_NEAR(snow->transform().eulerAngles().y, 30.0f, 1e-3f) << "it never turns";

    view->setEnabled(false);  // back to the other camera
    test::runFrames(world, 1);
    expectAt(snow, {100, 5, 1});

    low->setActive(false);
    snow->transform().setPosition({1, 2, 3});
    test::runFrames(world, 1);
    expectAt(snow, {1, 2, 3});

    // A camera of a higher depth switched on is taken up within the recheck time.
    low->setActive(true);
    top->setActive(true);
    test::runFrames(world, 70);
    expectAt(snow, {0, 5, 1});
}

}  // namespace
