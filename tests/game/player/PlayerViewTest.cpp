// What the player sees, drawn by the real renderer in an offscreen window: the flashlight on the
// wall ahead, the held weapon low on the right, the HUD controls, a grenade's fuse label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/manager/GameManager.h"
#include "game/weapon/Grenade.h"
#include "game/weapon/UI_ButtonSwitchWeapon.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::Vec3;

class PlayerView : public test::GlWindowTest<960, 540> {
protected:
    void SetUp() override { playerworld::registerTypes(); }

    std::unique_ptr<engine::World> makeWorld() {
        auto w = std::make_unique<engine::World>(engine::WorldOptions{test::resourceDir()});
        w->addSubsystem(std::make_unique<engine::InputSubsystem>());
        w->addSubsystem(std::make_unique<engine::PhysicsSystem>());
        auto render = std::make_unique<engine::RenderSubsystem>(engine::registerRenderAssetKinds(*w),
                                                                [] { return glm::ivec2(kWidth, kHeight); });
        const engine::Status ready = render->init();
        EXPECT_TRUE(ready) << ready.error();
        render_ = w->addSubsystem(std::move(render));
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*w);
        ui.setScreenSize({kWidth, kHeight});
        ui.setPainter([this](const engine::ui::UiDrawList& list) {
            engine::ui::UiPainter::paint(list, render_->draw2D(), render_->assets().sprites());
        });
        return w;
    }
    void frame(engine::World& w) {
        w.frame(1.0 / 60.0);
        render_->finishFrame();
    }
    /// How many pixels of a rectangle differ clearly between two pictures.
    static int changed(const engine::Image& a, const engine::Image& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (std::abs(pixel(a, x, y).brightness() - pixel(b, x, y).brightness()) > 30) ++n;
        return n;
    }
    engine::RenderSubsystem* render_ = nullptr;
};

TEST_F(PlayerView, TheFlashlightTheHeldWeaponTheHudAndAFuseLabel) {
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
    auto w = makeWorld();
    // The game scene's game manager, made before a map is chosen so that it loads none.
    GameContext::CurrentMapOwner.reset();
    w->createObject("GameManager")->addComponent<GameManager>();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 0});
    const nlohmann::json scene = {
        {"settings",
         {{"ambientColor", {0.04, 0.045, 0.06}}, {"fogColor", {0.01, 0.012, 0.02}}, {"fogDensity", 0.07}}},
        {"objects",
         {{{"name", "Floor"},
           {"scale", {20, 1, 20}},
           {"components",
            {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", "asphalt_wet"}},
             {{"type", "BoxCollider"}, {"size", {1, 0.02, 1}}}}}},
          {{"name", "Wall"},
           {"position", {0, 2, -4}},
           {"scale", {12, 4, 0.3}},
           {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", "brick_dark"}}}}},
          {{"template", "templates/player/Player"}},
          {{"template", "templates/ui/HudControls"}}}}};
    for (const auto& o : scene["objects"]) ASSERT_TRUE(w->instantiate(o, "view"));
    render_->onSceneLoaded(scene["settings"]);
    auto shoot = [&](const char* name) {
        for (int i = 0; i < 3; ++i) frame(*w);
        engine::Image img = grab();
        if (const char* out = std::getenv("NR_SHOT"))
            engine::screenshot::writePng(std::string(out) + "_" + name + ".png", img);
        return img;
    };
    const engine::Image gun = shoot("gun");
    GameContext::CurrentWeaponType = GameEnum::WeaponType::None;
    UI_ButtonSwitchWeapon::Instance().Init();
    const engine::Image hand = shoot("hand");
    w->find("Player/CameraPlayer/Weapons")->setActive(false);
    const engine::Image bare = shoot("bare");

    // The beam lights the wall ahead; the top corners stay dark.
    EXPECT_GT(pixel(bare, kWidth / 2 + 40, kHeight / 2).brightness(),
              3 * pixel(bare, 20, 20).brightness() + 60);
    // The crosshair is white in the middle while the gun is held, gone with the hand.
    const Rgb mark = pixel(gun, kWidth / 2, kHeight / 2 - 8);
    EXPECT_GT(std::min({mark.r, mark.g, mark.b}), 180);
    EXPECT_LT(std::abs(pixel(hand, kWidth / 2, kHeight / 2 - 8).brightness() -
                       pixel(bare, kWidth / 2, kHeight / 2 - 8).brightness()),
              20);
    // Each weapon covers part of the lower right of the view, below the crosshair.
    const int x0 = kWidth / 2, y0 = kHeight / 2 + 40;
    EXPECT_GT(changed(gun, bare, x0, y0, kWidth * 3 / 4, kHeight), 2000);
    EXPECT_GT(changed(hand, bare, x0, y0, kWidth * 3 / 4, kHeight), 2000);
    // The move stick is drawn bottom left.
    const Rgb knob = pixel(bare, int(250 * kHeight / 1080.0), kHeight - int(250 * kHeight / 1080.0));
    EXPECT_GT(knob.brightness(), 200) << "the stick's knob";

    // A grenade on the floor ahead: its fuse label, a red digit, floats above it.
    auto made = w->instantiate(
        nlohmann::json{{"template", "templates/weapon/Grenade"}, {"position", {0.0, 0.1, -2.2}}}, "g");
    ASSERT_TRUE(made);
    made.value()->getComponent<Grenade>()->Config(Vec3(0.0f));
    const engine::Image fuse = shoot("fuse");
    int red = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) {
            const Rgb p = pixel(fuse, x, y);
            if (p.r > 150 && p.r > 3 * p.g && p.r > 3 * p.b) ++red;
        }
    EXPECT_GT(red, 40) << "the red digits of the fuse";
}

}  // namespace
