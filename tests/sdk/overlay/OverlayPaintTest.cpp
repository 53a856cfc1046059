#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "sdk/overlay/OverlayPresenter.h"
#include "sdk/overlay/OverlayView.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/engine/ui/UiPaintFrame.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kW = 1280, kH = 720;
/// The 3D view under the interface, as a flat grey.
constexpr float kView = 0.5f;

int channel(uint32_t p, int i) {
    return int((p >> (24 - 8 * i)) & 0xFF);
}

/// An interstitial painted offscreen over the game's interface. Set NR_OVERLAY_SHOTS to a
/// folder to keep the picture.
using OverlayPaintTest = test::GlWindowTest<kW, kH>;

TEST_F(OverlayPaintTest, AnInterstitialCoversTheGameWithItsLabelAndCountdownInTheCorners) {
    auto loaded = engine::Font::load(test::fontPath());
    ASSERT_TRUE(loaded) << loaded.error();
    auto font = std::move(loaded.value());
    engine::RenderAssets assets(test::resourceDir().string());
    const engine::SpriteLibrary& sprites = assets.sprites();
    ASSERT_TRUE(assets.spriteStatus()) << assets.spriteStatus().error();
    engine::Draw2D draw(font);

    {
        engine::World world{engine::WorldOptions{test::resourceDir()}};
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        auto& ui = engine::ui::UiSystem::of(world);
        ui.setScreenSize(engine::Vec2(kW, kH));
        // The game's own interface: a bright green panel across the middle of the screen.
        engine::GameObject* hud = world.createObject("Hud");
        hud->addComponent<engine::ui::Canvas>()->sortOrder = 50;
        engine::GameObject* panel = world.createObject("Panel", hud);
        panel->addComponent<engine::ui::RectTransform>()->size = engine::Vec2(1600, 300);
        panel->addComponent<engine::ui::Image>()->color = engine::Vec4(0.45f, 1.f, 0.4f, 1.f);

        sdk::overlay::OverlayPresenter presenter;
        world.addSubsystem(std::make_unique<sdk::overlay::OverlayView>(presenter));
        sdk::FullScreenRequest r;
        r.format = sdk::AdFormat::Interstitial;
        r.creative = {42, "Night vision goggles", "Owl Optics"};
        presenter.showFullScreen(r, nullptr, nullptr);
        presenter.advance(0.5);

        engine::Image shot =
            test::paintUiFrame(world, draw, sprites, kW, kH, engine::Vec4(kView, kView, kView, 1.f));
        if (const char* dir = std::getenv("NR_OVERLAY_SHOTS"))
            engine::screenshot::writePng((std::filesystem::path(dir) / "overlay_interstitial.png").string(),
                                         shot);

        // The backdrop darkens the whole view, the game's panel included.
        for (auto [x, y] : {std::pair{10, kH - 10}, {kW / 2, 40}})
            EXPECT_LT(channel(shot.at(x, y), 0), 30) << x << "," << y;
        const uint32_t hidden =
            shot.at(int(200 * kW / 1920.f), kH / 2);  // the game's panel, outside the ad's card
        EXPECT_LT(channel(hidden, 1), 40) << "the game's interface shows through";
        // The "AD" label, amber, in the top left corner.
        const uint32_t label = shot.at(int(42 * kW / 1920.f), int(64 * kH / 1080.f));
        EXPECT_GT(channel(label, 0), 180);
        EXPECT_GT(channel(label, 0) - channel(label, 2), 80);
        // The countdown in the top right corner, a grey disc with its number.
        const int cx = int(1840 * kW / 1920.f), cy = int(80 * kH / 1080.f);
        int light = 0;
        for (int dy = -25; dy <= 25; ++dy)
            for (int dx = -25; dx <= 25; ++dx) light += channel(shot.at(cx + dx, cy + dy), 1) > 200 ? 1 : 0;
        EXPECT_GT(light, 20) << "the countdown's digit and rim";
    }
    font.reset();
}

}  // namespace
