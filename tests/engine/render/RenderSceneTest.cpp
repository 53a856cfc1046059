/*
 * Loads the NightTest scene into a World, draws it into a test window and judges the result by
 * pixels at projected world positions and by the renderer's counters. The fixture's makeWorld()
 * joins world and renderer, frame() advances both, and project() finds the pixel to look at. Other
 * tests use a World without a renderer to check loading, asset names and the dump. The
 * WindowSession tests open their own window and follow a run to its screenshot or to its failure.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowSession.h"
#include "tests/engine/render/GlFixture.h"

namespace engine {
namespace {

class RenderScene : public test::GlTest {
protected:
    // Scene files name their components by type, so the types must be registered before a scene is
    // loaded. This runs for every test of the fixture on the one global registry.
    void SetUp() override { registerRenderComponents(TypeRegistry::global()); }

    // A world on the build's resources with the renderer drawing into the test window.
    std::unique_ptr<World> makeWorld(const std::filesystem::path& root = test::resourceDir()) {
        auto w = std::make_unique<World>(WorldOptions{root});
        // Registering the asset kinds lets the world check asset names while loading, and what it
        // returns is handed to the renderer, so both work from the same assets.
        auto render = std::make_unique<RenderSubsystem>(registerRenderAssetKinds(*w),
                                                        [] { return glm::ivec2(kWidth, kHeight); });
        const Status ready = render->init();
        EXPECT_TRUE(ready) << ready.error();
        // The renderer is initialised before the world takes ownership of it; from here the
        // fixture keeps just a plain pointer.
        subsystem = w->addSubsystem(std::move(render));
        return w;
    }
    void frame(World& w) {
        w.frame(1.0 / 60.0);
        // Follows the world's step, so the pixels and counters read after frame() belong to a
        // finished frame.
        subsystem->finishFrame();
    }
    // Follows a point through view and projection to clip space, divides by w and scales -1..1 to
    // pixels. Y is flipped because image rows run downwards; the centre (0, 0) lands on (kWidth /
    // 2, kHeight / 2). The scene needs a Camera and the point must lie in front of it, as a
    // negative w would mirror the result.
    glm::ivec2 project(World& w, glm::vec3 p) {
        Camera* cam = w.findObjectOfType<Camera>();
        const Transform& t = cam->transform();
        const glm::mat4 view = glm::lookAt(t.position(), t.position() + t.forward(), t.up());
        const glm::vec4 c = subsystem->renderer().projection() * view * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * kWidth), int((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    // Owned by the world that makeWorld() returned last, and valid only as long as that world
    // lives.
    RenderSubsystem* subsystem = nullptr;
};

TEST_F(RenderScene, TheNightTestSceneReadsAsNight) {
    auto w = makeWorld();
    ASSERT_TRUE(w->loadSceneNow("NightTest"));
    for (int i = 0; i < 3; ++i) frame(*w);
    const Image img = grab();
    // Setting NR_SHOT to a path saves the picture for a look by eye; the checks do not depend on
    // it.
    if (const char* out = std::getenv("NR_SHOT")) screenshot::writePng(out, img);

    // The crate in the middle of the flashlight's beam is lit.
    const Rgb crate = pixel(img, project(*w, {0.0f, 1.3f, -4.5f}).x, project(*w, {0.0f, 1.3f, -4.5f}).y);
    EXPECT_GT(crate.brightness(), 3 * 100) << crate.r << "," << crate.g << "," << crate.b;
    // The far end of the street is lost in fog: the fog colour of the scene settings.
    const glm::ivec2 far = project(*w, {0.0f, 1.6f, -49.0f});
    const Rgb fog = pixel(img, far.x, far.y);
    // The scene's fog colour is linear and the screen is gamma encoded: 0.008 becomes about 28 of
    // 255 and 0.016 about 39.
    const glm::vec3 expected = glm::pow(glm::vec3(0.008f, 0.010f, 0.016f), glm::vec3(1.0f / 2.2f)) * 255.0f;
    EXPECT_NEAR(fog.r, expected.r, 4);
    EXPECT_NEAR(fog.g, expected.g, 4);
    EXPECT_NEAR(fog.b, expected.b, 4);
    // The energy cube outside the beam glows green.
    const glm::ivec2 e = project(*w, {-2.0f, 0.3f, -3.0f});
    const Rgb energy = pixel(img, e.x, e.y);
    EXPECT_GT(energy.g, 140);
    EXPECT_GT(energy.g, energy.r + 50);
    // One draw call per mesh and material pair, and the lamp's sparks.
    EXPECT_LE(subsystem->stats().drawCalls, 10);
    EXPECT_EQ(subsystem->stats().lights, 5);  // flashlight, its fill, moon, lamp, energy
}

// A map brings its own air: while its atmosphere is active the far street takes that fog, the
// newest of two wins, and without one the scene's settings hold again.
TEST_F(RenderScene, AnActiveAtmosphereReplacesTheScenesFog) {
    auto w = makeWorld();
    ASSERT_TRUE(w->loadSceneNow("NightTest"));
    auto farFog = [&] {
        // Draws first, so a change made to the atmospheres just before the call is in the picture.
        frame(*w);
        const glm::ivec2 far = project(*w, {0.0f, 1.6f, -49.0f});
        return pixel(grab(), far.x, far.y);
    };
    auto air = [&](const char* name, glm::vec3 fog, float density) {
        GameObject* o = w->createObject(name);
        auto* a = o->addComponent<Atmosphere>();
        a->fogColor = fog;
        a->fogDensity = density;
        return o;
    };
    // Taken before any atmosphere exists, as the measure for the return to the scene's own fog at
    // the end.
    const Rgb night = farFog();

    GameObject* winter = air("Winter", {0.55f, 0.62f, 0.72f}, 0.09f);
    Rgb fog = farFog();
    // The winter blue of 0.72 is about 220 after gamma, so 200 can be passed only when the fog
    // covers nearly all of the street's end.
    EXPECT_GT(fog.b, 200) << fog.r << "," << fog.g << "," << fog.b;
    EXPECT_GT(fog.b, fog.r);

    GameObject* maze = air("Maze", {0.02f, 0.2f, 0.05f}, 0.2f);
    fog = farFog();
    EXPECT_GT(fog.g, fog.r + 40) << "the newest atmosphere wins";

    // Switching off and destroying are both tried: each must make the atmosphere give way to
    // whatever is left.
    maze->setActive(false);
    EXPECT_GT(farFog().b, 200) << "the other one holds again";
    w->destroy(winter);
    fog = farFog();
    EXPECT_EQ(fog.r, night.r);
    EXPECT_EQ(fog.b, night.b);

    // A broken density gives clear air rather than a glare or a NaN.
    Atmosphere broken;
    broken.fogDensity = -1.0f;
    EXPECT_EQ(broken.environment().fogDensity, 0.0f);
    // A NaN fails every ordering comparison, so a test for values below zero would not catch it.
    broken.fogDensity = std::nanf("");
    EXPECT_EQ(broken.environment().fogDensity, 0.0f);
}

// Props that stand still while the scene settles are drawn as one mesh per shared material, and
// look as they did; one that moves afterwards is drawn where it went, one switched off is gone.
TEST_F(RenderScene, PropsThatStandStillShareOneDrawPerMaterialUntilTheyMove) {
    auto w = makeWorld();
    ASSERT_TRUE(w->loadSceneNow("NightTest"));
    Material glow;
    // Unlit, so the props show the same green wherever the lights fall.
    glow.unlit = true;
    glow.color = {0.1f, 1.0f, 0.1f, 1.0f};
    subsystem->assets().addMaterial("test_glow", glow);
    std::vector<GameObject*> props;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            GameObject* o = w->createObject("Prop");
            auto* r = o->addComponent<MeshRenderer>();
            r->setMesh(row == 0 ? "box" : "sphere");
            r->setMaterial("test_glow");
            o->transform().setPosition(
                {-1.5f + float(i), 2.2f + 0.8f * float(row), -8.0f});  // over the crate
            o->transform().setLocalScale(glm::vec3(0.4f));
            // The index is row * 4 + column: 0 to 3 are the boxes at height 2.2, 4 to 7 the
            // spheres at height 3.0.
            props.push_back(o);
        }
    auto green = [&](glm::vec3 at) {
        const glm::ivec2 p = project(*w, at);
        const Rgb c = pixel(grab(), p.x, p.y);
        return c.g > 150 && c.r < 100;
    };
    for (int i = 0; i < 5; ++i) frame(*w);
    // Counted while the props are still drawn one by one. The test relies on 5 frames being too
    // few for them to count as settled and on 35 being enough.
    const int separate = subsystem->stats().drawCalls;
    for (int i = 0; i < 30; ++i) frame(*w);
    EXPECT_GE(subsystem->staticBatches().batchCount(), 1u);
    EXPECT_LT(subsystem->stats().drawCalls, separate);
    for (GameObject* o : props) EXPECT_TRUE(green(o->transform().position())) << o->transform().position().x;

    const glm::vec3 was = props[1]->transform().position();
    // The gap is chosen so that no other prop covers it: at a scale of 0.4 the moved box spans
    // heights 2.4 to 2.8, just between the two rows.
    props[1]->transform().setPosition({0.0f, 2.6f, -8.0f});  // between the rows and columns
    props[6]->setActive(false);
    // A single frame must do: a batch that kept its old contents for longer would still show the
    // moved box and the hidden sphere.
    frame(*w);
    EXPECT_TRUE(green({0.0f, 2.6f, -8.0f}));
    EXPECT_FALSE(green(was));
    // This is where props[6] stood: row 1, column 2.
    EXPECT_FALSE(green({0.5f, 3.0f, -8.0f}));
    // Taking two props out must not lose the others that shared their batches.
    for (int i : {0, 2, 3, 4, 5, 7}) EXPECT_TRUE(green(props[size_t(i)]->transform().position())) << i;
}

TEST_F(RenderScene, ParticlesStandStillWhileTimeIsFrozen) {
    auto w = makeWorld();
    ASSERT_TRUE(w->loadSceneNow("NightTest"));
    auto* sparks = w->find("Lamp")->getComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    // Half a second of play, so that the lamp has sparks in the air to watch.
    for (int i = 0; i < 30; ++i) frame(*w);
    ASSERT_FALSE(sparks->emitter().particles().empty());
    const glm::vec3 before = sparks->emitter().particles()[0].position;
    w->setTimeScale(0.0);
    for (int i = 0; i < 10; ++i) frame(*w);
    // Compared exactly, because even a tiny step of time would move the particle.
    EXPECT_EQ(sparks->emitter().particles()[0].position, before);
    w->setTimeScale(1.0);
    frame(*w);
    EXPECT_NE(sparks->emitter().particles()[0].position, before);
}

TEST_F(RenderScene, MissingAssetNamesAreLoadErrorsNamingFileAndField) {
    struct Case {
        const char* component;
        const char* mention;
    };
    // The broken component is the scene's only one, so the message can come from nothing else. A
    // mesh name that looks like a path is treated as one more unknown name.
    const std::vector<Case> cases = {
        {R"({"type": "MeshRenderer", "mesh": "teapot"})", "unknown mesh 'teapot'"},
        {R"({"type": "MeshRenderer", "mesh": "box", "material": "marble"})", "unknown material 'marble'"},
        {R"({"type": "ParticleSystem", "preset": "confetti"})", "unknown particle 'confetti'"},
        {R"({"type": "Light", "lightType": "laser"})", "expected \"directional\", \"point\" or \"spot\""},
        {R"({"type": "MeshRenderer", "mesh": "../../etc/passwd"})", "unknown mesh '../../etc/passwd'"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("scenes/Bad.json",
                  std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}");
        World w({dir.path()});
        registerRenderAssetKinds(w);
        // Must exist before the load, since the reason is reported to the log and loadSceneNow()
        // returns only success or failure.
        log::Capture capture;
        EXPECT_FALSE(w.loadSceneNow("Bad")) << c.component;
        EXPECT_TRUE(capture.contains("scenes/Bad")) << c.component;
        EXPECT_TRUE(capture.contains(c.mention)) << c.component;
    }
}

TEST_F(RenderScene, AMaterialMissingAtRunTimeIsReportedOnceAndSkipped) {
    auto w = makeWorld();
    ASSERT_TRUE(w->loadSceneNow("NightTest"));
    frame(*w);
    const int objects = subsystem->stats().objects;
    log::Capture capture;
    w->find("Crate")->getComponent<MeshRenderer>()->setMaterial("velvet");
    for (int i = 0; i < 5; ++i) frame(*w);
    // Five frames meet the missing material but log it once; a line per frame would flood the log.
    EXPECT_EQ(capture.count("material 'velvet'"), 1u);
    EXPECT_TRUE(capture.contains("'Crate'"));
    EXPECT_EQ(subsystem->stats().objects, objects - 1);
    // The object was skipped, not dropped: with a known material it is drawn again in the next
    // frame.
    w->find("Crate")->getComponent<MeshRenderer>()->setMaterial("crate_wood");
    frame(*w);
    EXPECT_EQ(subsystem->stats().objects, objects);
}

// Uses no GL fixture and adds no render subsystem, so loading, stepping and dumping must work on
// the components alone.
TEST(RenderSceneHeadless, LoadsRunsAndDumpsWithoutGl) {
    registerRenderComponents(TypeRegistry::global());
    World w({test::resourceDir()});
    registerRenderAssetKinds(w);
    ASSERT_TRUE(w.loadSceneNow("NightTest"));
    test::runFrames(w, 5);  // particles only advance with a renderer; nothing here needs GL
    // The lamp's sparks take their preset's file, not the component's own fields.
    const ParticleSettings& sparks = w.find("Lamp")->getComponent<ParticleSystem>()->emitter().settings();
    // Read again through a separate RenderAssets, so the expected values come from the file and
    // not from the component under test.
    const Result<ParticleSettings> file = RenderAssets(test::resourceDir().string()).particle("sparks");
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(sparks.rate, file->rate);
    EXPECT_EQ(sparks.maxParticles, file->maxParticles);
    EXPECT_EQ(sparks.colorStart, file->colorStart);
    // The searches below have no space after the colon, so they rely on the dump being printed in
    // compact form.
    const std::string dump = w.dump().dump();
    EXPECT_NE(dump.find(R"("lightType":"spot")"), std::string::npos);
    EXPECT_NE(dump.find(R"("mesh":"cylinder")"), std::string::npos);
    EXPECT_NE(dump.find(R"("preset":"sparks")"), std::string::npos);
}

// A session opens its own window, so these run without the suite's shared one.
TEST(WindowSession, WritesTheScreenshotThenEnds) {
    registerRenderComponents(TypeRegistry::global());
    test::TempDir dir;
    const std::string shot = (dir.path() / "frame.png").string();
    World w({test::resourceDir()});
    WindowOptions o;
    o.platform.width = 200;
    o.platform.height = 120;
    o.platform.hidden = true;
    o.platform.targetFrameRate = 0;
    o.screenshotPath = shot;
    o.screenshotAt = 0.1;
    {
        // The inner block ends the session before the picture is read back, and the world,
        // declared earlier, outlives it.
        auto opened = WindowSession::open(w, o);
        ASSERT_TRUE(opened) << opened.error();
        auto session = std::move(opened.value());
        ASSERT_TRUE(w.loadSceneNow("NightTest"));
        int frames = 0;
        // The limit of 100 frames keeps the test from hanging if the session never ends by itself.
        while (session->running() && frames < 100) {
            w.frame(1.0 / 60.0);
            session->endFrame();
            ++frames;
        }
        EXPECT_TRUE(session->screenshotWritten());
        EXPECT_EQ(session->failure(), "");
        // 0.1 s is six frames; the seventh and the tolerance allow for the frame in which the time
        // is passed and the picture taken.
        EXPECT_NEAR(frames, 7, 1);  // 0.1 s at 60 frames per second
    }
    auto loaded = Texture::load(shot, {});
    ASSERT_TRUE(loaded) << loaded.error();
    auto png = std::move(loaded.value());
    // The picture has the size asked of the window, not that of the suite's shared one.
    EXPECT_EQ(png->width(), 200);
    EXPECT_EQ(png->height(), 120);
}

TEST(WindowSession, ReportsWhatStopsIt) {
    World w({test::resourceDir()});
    WindowOptions o;
    o.platform.hidden = true;
    o.platform.targetFrameRate = 0;
    test::TempDir dir;
    // The first line is valid and the second is not, so the error must carry the right line number
    // as well as the word.
    o.inputScript = dir.write("bad.txt", "f0 key E down\nf1 key E smash\n").string();
    const auto refused = WindowSession::open(w, o);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("bad.txt:2: unknown action 'smash'"), std::string::npos)
        << refused.error();

    // Clears the first fault so that the same options test the second one alone.
    o.inputScript.clear();
    o.screenshotPath = "/nonexistent-folder/frame.png";
    // Opening succeeds in spite of the bad path; the failure appears when the picture is written.
    // screenshotAt keeps its default, and one frame must be enough to reach it.
    auto opened = WindowSession::open(w, o);
    ASSERT_TRUE(opened) << opened.error();
    auto session = std::move(opened.value());
    w.frame(1.0 / 60.0);
    session->endFrame();
    EXPECT_FALSE(session->running());  // a failed screenshot is a failed run, not a success
    EXPECT_NE(session->failure().find("/nonexistent-folder/frame.png"), std::string::npos);
}

}  // namespace
}  // namespace engine
