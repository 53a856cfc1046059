#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WindowSession.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The test HUD in a real (hidden, offscreen) window: a scripted click through the platform's
// input opens the pause panel, and the frame's screenshot shows it over the 3D view.
TEST(WindowTest, AScriptedClickInTheWindowOpensThePausePanel) {
    engine::ui::registerUiComponents(engine::TypeRegistry::global());
    test::TempDir dir;
    // The pause button's centre on a 960x540 window: 24 + 60 units in from the top-right corner.
    const float k = 540.f / 1080.f;
    const int x = int(960 - 84 * k), y = int(84 * k);
    dir.write("click.txt", "f3 mouse click left " + std::to_string(x) + " " + std::to_string(y) + "\n");
    auto world = std::make_unique<engine::World>(engine::WorldOptions{test::resourceDir()});
    engine::WindowOptions o;
    o.platform.width = 960;
    o.platform.height = 540;
    o.platform.hidden = true;
    o.platform.vsync = false;
    o.platform.targetFrameRate = 0;
    o.inputScript = (dir.path() / "click.txt").string();
    o.screenshotPath = (dir.path() / "shot.png").string();
    o.screenshotAt = 0.1;  // a few frames after the click
    auto opened = engine::WindowSession::open(*world, o);
    ASSERT_TRUE(opened) << opened.error();
    auto session = std::move(opened.value());
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*world);
    engine::ui::UiPainter::attach(ui, *session);
    auto hud = world->instantiate("templates/ui/TestHud");
    ASSERT_TRUE(hud) << hud.error();
    engine::GameObject* panel = hud.value()->findChild("PausePanel");
    for (int f = 0; f < 30 && session->running(); ++f) {
        world->frame(1.0 / 60.0);
        session->endFrame();
    }
    EXPECT_TRUE(panel->activeSelf()) << "the scripted click reached the pause button";
    ASSERT_TRUE(session->screenshotWritten()) << session->failure();
    if (const char* out = std::getenv("NR_UI_SHOT"))
        fs::copy_file(o.screenshotPath, out, fs::copy_options::overwrite_existing);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(o.screenshotPath.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto green = [&](int px_, int py) { return int(px[(py * w + px_) * 4 + 1]); };
    // The resume button (centre 480, 300; 180 x 55 pixels) is green; the panel around it dark.
    EXPECT_GT(green(405, 285), 150);
    EXPECT_LT(green(480, 250), 60);
    stbi_image_free(px);
    ui.setPainter(nullptr);
    ui.setInput(nullptr);
    world.reset();
    session.reset();
}

}  // namespace
