#include "engine/render/Renderer3D.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "engine/render/GpuProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlFixture.h"

namespace engine {
namespace {

// A corridor at night: floor, two long walls, a crate ahead in the flashlight, a warm lamp,
// an energy cube in a dark corner, and the open end of the corridor lost in fog.
class NightScene : public test::GlTest {
protected:
    void SetUp() override {
        const Status ready = renderer.init();
        ASSERT_TRUE(ready) << ready.error();
        floorMat.color = {0.15f, 0.15f, 0.16f, 1.0f};
        wallMat.color = {0.35f, 0.18f, 0.14f, 1.0f};
        crateMat.color = {0.5f, 0.45f, 0.38f, 1.0f};
        energyMat.color = {0.05f, 0.2f, 0.05f, 1.0f};
        energyMat.emissive = {0.45f, 1.0f, 0.40f};
    }

    void render(bool flashlight = true) {
        ViewCamera cam;
        cam.position = {0.0f, 1.6f, 0.0f};
        cam.view = glm::lookAt(cam.position, cam.position + forward, glm::vec3(0, 1, 0));
        renderer.begin({kWidth, kHeight}, cam, env);
        renderer.addLight({LightType::Directional,
                           {},
                           glm::normalize(glm::vec3(0.3f, -1, -0.2f)),
                           {0.5f, 0.55f, 0.7f},
                           0.1f});
        if (flashlight)
            renderer.addLight(
                {LightType::Spot, cam.position, forward, {1.0f, 0.95f, 0.85f}, 3.0f, 25.0f, 18.0f, 32.0f});
        renderer.addLight({LightType::Point, {-2.5f, 2.5f, -8.0f}, {}, {1.0f, 0.55f, 0.2f}, 1.5f, 5.0f});
        renderer.draw(plane, floorMat, glm::scale(glm::translate(glm::mat4(1), {0, 0, -100}), {6, 1, 200}));
        for (float x : {-3.0f, 3.0f})
            renderer.draw(box, wallMat,
                          glm::scale(glm::translate(glm::mat4(1), {x, 2, -100}), {0.3f, 4, 200}));
        renderer.draw(box, crateMat, glm::translate(glm::mat4(1), {0.0f, 1.0f, -5.0f}));  // in the beam
        renderer.draw(box, energyMat,
                      glm::scale(glm::translate(glm::mat4(1), {-2.0f, 0.3f, -3.0f}), glm::vec3(0.4f)));
        renderer.end();
    }

    glm::ivec2 project(glm::vec3 world) {
        ViewCamera cam;
        cam.position = {0.0f, 1.6f, 0.0f};
        glm::mat4 vp =
            renderer.projection() * glm::lookAt(cam.position, cam.position + forward, glm::vec3(0, 1, 0));
        glm::vec4 c = vp * glm::vec4(world, 1.0f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * kWidth), int((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    Renderer3D renderer;
    Environment env;
    glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -0.06f, -1.0f));
    Mesh box{"box", primitives::box()};
    Mesh plane{"plane", primitives::plane()};
    Material floorMat, wallMat, crateMat, energyMat;
};

TEST_F(NightScene, FlashlightLightsTheCentreFogSwallowsTheDistanceEmissiveReadsInTheDark) {
    render();
    const Image img = grab();
    if (const char* out = std::getenv("NR_SHOT")) screenshot::writePng(out, img);
    // The crate the flashlight points at.
    const glm::ivec2 crate = project({0.0f, 1.4f, -4.5f});
    const Rgb lit = pixel(img, crate.x, crate.y);
    EXPECT_GT(lit.brightness(), 3 * 110) << lit.r << "," << lit.g << "," << lit.b;

    // The far end of the corridor: the fog colour, as the clear colour would show it.
    const glm::ivec2 far = project({0.0f, 1.5f, -150.0f});
    const Rgb fogged = pixel(img, far.x, far.y);
    const glm::vec3 fog = glm::pow(env.fogColor, glm::vec3(1.0f / 2.2f)) * 255.0f;
    EXPECT_NEAR(fogged.r, fog.r, 3);
    EXPECT_NEAR(fogged.g, fog.g, 3);
    EXPECT_NEAR(fogged.b, fog.b, 3);

    // The energy cube sits outside the beam, yet glows green against the dark wall behind it.
    const glm::ivec2 cube = project({-2.0f, 0.3f, -3.0f});
    const Rgb glow = pixel(img, cube.x, cube.y);
    const Rgb beside = pixel(img, cube.x - 14, cube.y - 10);
    EXPECT_GT(glow.g, 150);
    EXPECT_GT(glow.g, glow.r + 40);
    EXPECT_GT(glow.brightness(), beside.brightness() + 150);

    // Without the flashlight the crate falls back into the night.
    render(false);
    const Rgb dark = pixel(grab(), crate.x, crate.y);
    EXPECT_LT(dark.brightness() * 3, lit.brightness());
}

TEST_F(NightScene, FourMaterialsOnTwoHundredBoxesCostFourDrawCalls) {
    ViewCamera cam;
    cam.position = {0, 20, 30};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    Material mats[4];
    renderer.begin({kWidth, kHeight}, cam, env);
    for (int i = 0; i < 200; ++i) {
        renderer.draw(box, mats[i % 4],
                      glm::translate(glm::mat4(1), {float(i % 20) - 10.0f, 0.0f, float(i / 20) - 5.0f}));
    }
    renderer.end();
    EXPECT_EQ(renderer.stats().objects, 200);
    EXPECT_EQ(renderer.stats().drawCalls, 4);

    // Boxes behind the camera are culled, not drawn.
    renderer.begin({kWidth, kHeight}, cam, env);
    renderer.draw(box, mats[0], glm::translate(glm::mat4(1), {0, 20, 60}));
    renderer.draw(box, mats[0], glm::mat4(1));
    renderer.end();
    EXPECT_EQ(renderer.stats().objects, 1);
    EXPECT_EQ(renderer.stats().culled, 1);
}

// Past ln 50 / density the fog leaves under 2 % of a surface's colour: what lies wholly beyond
// that, by the nearest point of its bounds, is not drawn; without fog nothing is left out.
TEST_F(NightScene, WhatTheFogAllButHidesIsNotDrawn) {
    ViewCamera cam;
    cam.view = glm::lookAt(cam.position, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const struct {
        float density;
        float distance;  ///< of the box's centre, straight ahead
        float size;
        bool drawn;
    } cases[] = {
        {0.07f, 50.0f, 1.0f, true},   // reach 55.9 m
        {0.07f, 57.0f, 1.0f, false},  // centre and nearest corner beyond
        {0.07f, 58.0f, 6.0f, true},   // centre beyond, its near half within
        {0.14f, 30.0f, 1.0f, false},  // denser fog, nearer reach (27.9 m)
        {0.0f, 150.0f, 1.0f, true},   // no fog: only the far plane limits
    };
    Material mat;
    for (const auto& c : cases) {
        Environment air;
        air.fogDensity = c.density;
        renderer.begin({kWidth, kHeight}, cam, air);
        renderer.draw(box, mat,
                      glm::scale(glm::translate(glm::mat4(1), {0, 0, -c.distance}), glm::vec3(c.size)));
        // What is held is never left out, however thick the fog.
        renderer.draw(box, mat, glm::translate(glm::mat4(1), {0, 0, -2}), glm::vec4(1), RenderPass::View);
        renderer.end();
        EXPECT_EQ(renderer.stats().objects, c.drawn ? 2 : 1) << c.density << " " << c.distance;
        EXPECT_EQ(renderer.stats().culled, c.drawn ? 0 : 1) << c.density << " " << c.distance;
    }
}

// A mesh with coarser levels is drawn in the one that fits its distance, each level its own call.
TEST_F(NightScene, FarCopiesOfAMeshAreDrawnInItsCoarserLevel) {
    Mesh fine("fine", primitives::sphere(0.5f, 24, 16));
    fine.setLevels({std::make_shared<const Mesh>("coarse", primitives::box())});
    ViewCamera cam;
    cam.view = glm::lookAt(cam.position, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    Material mat;
    renderer.begin({kWidth, kHeight}, cam, env);
    renderer.draw(fine, mat, glm::translate(glm::mat4(1), {0, 0, -1}));
    for (float z : {-10.0f, -20.0f}) renderer.draw(fine, mat, glm::translate(glm::mat4(1), {0, 0, z}));
    renderer.end();
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    EXPECT_EQ(renderer.stats().triangles, fine.indexCount() / 3 + 2 * 12);
}

// Instances are read from a texture of many rows: the ones far down it still stand where their
// matrices put them, in their own tint.
TEST_F(NightScene, EveryInstanceOfALargeBatchKeepsItsPlaceAndTint) {
    ViewCamera cam;
    cam.position = {0, 0, 15};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    Environment air;
    air.fogDensity = 0.0f;
    Material mat;
    mat.unlit = true;
    mat.color = glm::vec4(1.0f);
    constexpr int kCount = 900;  // rows 0 to 3 of the instance texture
    const int lit[] = {3, 300, 611, 899};
    renderer.begin({kWidth, kHeight}, cam, air);
    auto place = [](int i) {
        return glm::vec3(float(i % 45 - 22) * 0.65f, (float(i / 45) - 9.5f) * 0.8f, 0.0f);
    };
    for (int i = 0; i < kCount; ++i) {
        const bool bright = std::find(std::begin(lit), std::end(lit), i) != std::end(lit);
        renderer.draw(box, mat, glm::scale(glm::translate(glm::mat4(1), place(i)), glm::vec3(0.5f)),
                      bright ? glm::vec4(0.1f, 1.0f, 0.1f, 1.0f) : glm::vec4(0.3f, 0.0f, 0.0f, 1.0f));
    }
    renderer.end();
    ASSERT_EQ(renderer.stats().drawCalls, 1);
    const Image img = grab();
    const glm::mat4 vp = renderer.projection() * cam.view;
    for (int i : {2, 3, 4, 299, 300, 611, 612, 898, 899}) {
        const glm::vec4 c = vp * glm::vec4(place(i), 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        const Rgb px = pixel(img, int((ndc.x * 0.5f + 0.5f) * kWidth), int((0.5f - ndc.y * 0.5f) * kHeight));
        const bool bright = std::find(std::begin(lit), std::end(lit), i) != std::end(lit);
        EXPECT_EQ(px.g > 150 && px.r < 100, bright) << i << ": " << px.r << "," << px.g << "," << px.b;
        EXPECT_TRUE(bright || px.r > 80) << i << ": " << px.r << "," << px.g << "," << px.b;
    }
}

TEST_F(NightScene, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
    ViewCamera cam;
    cam.position = {0, 0, 5};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    Environment clear;
    clear.fogDensity = 0.0f;
    Material blue, glass;
    blue.color = {0, 0, 1, 1};
    blue.unlit = true;
    glass.color = {1, 0, 0, 0.5f};
    glass.unlit = true;
    glass.blend = BlendMode::Alpha;
    renderer.begin({kWidth, kHeight}, cam, clear);
    // Queued see-through first and nearest: still drawn after the opaque box behind it.
    renderer.draw(box, glass, glm::translate(glm::mat4(1), {0, 0, 1.5f}));
    renderer.draw(box, blue, glm::scale(glm::mat4(1), glm::vec3(2.0f)));
    renderer.end();
    const Rgb mixed = pixel(grab(), kWidth / 2, kHeight / 2);
    EXPECT_NEAR(mixed.r, 128, 3);  // half red over blue, not blue over red nor blue alone
    EXPECT_NEAR(mixed.b, 128, 3);
}

// What is held is drawn after the world over a cleared depth buffer: a gun pushed into a wall
// shows whole, and its own parts still hide one another.
TEST_F(NightScene, TheViewPassDrawsOverAWallItReachesInto) {
    ViewCamera cam;
    cam.position = {0, 0, 5};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    cam.nearPlane = 0.05f;
    Environment clear;
    clear.fogDensity = 0.0f;
    Material wall, gun, sight;
    wall.color = {1, 0, 0, 1};
    gun.color = {0, 0, 1, 1};
    sight.color = {0, 1, 0, 1};
    for (Material* m : {&wall, &gun, &sight}) m->unlit = true;
    renderer.begin({kWidth, kHeight}, cam, clear);
    // The wall 0.3 m ahead; the gun reaches 0.5 m, through it; the sight sits behind the gun.
    renderer.draw(box, wall, glm::scale(glm::translate(glm::mat4(1), {0, 0, 4.6f}), {4, 4, 0.2f}));
    renderer.draw(box, gun, glm::scale(glm::translate(glm::mat4(1), {0, 0, 4.6f}), {0.1f, 0.1f, 0.4f}),
                  glm::vec4(1.0f), RenderPass::View);
    renderer.draw(box, sight, glm::scale(glm::translate(glm::mat4(1), {0, 0, 4.35f}), {0.2f, 0.2f, 0.05f}),
                  glm::vec4(1.0f), RenderPass::View);
    renderer.end();
    const Image img = grab();
    const Rgb middle = pixel(img, kWidth / 2, kHeight / 2), edge = pixel(img, kWidth / 8, kHeight / 2);
    EXPECT_GT(middle.b, 200) << "the held box is hidden: " << middle.r << "," << middle.g << "," << middle.b;
    EXPECT_LT(middle.g, 40) << "the sight behind it shows through";
    EXPECT_GT(edge.r, 200) << "the wall is gone around it";
    EXPECT_EQ(renderer.stats().drawCalls, 3);
}

TEST_F(NightScene, TheLightsNearestTheCameraAreTheOnesUsed) {
    // Twelve red lamps far down the corridor and one green lamp at the crate: the green one
    // must survive the cut to eight point lights.
    ViewCamera cam;
    cam.position = {0.0f, 1.6f, 0.0f};
    cam.view = glm::lookAt(cam.position, cam.position + forward, glm::vec3(0, 1, 0));
    renderer.begin({kWidth, kHeight}, cam, env);
    for (int i = 0; i < 12; ++i)
        renderer.addLight({LightType::Point, {0.0f, 2.0f, -30.0f - 5.0f * i}, {}, {1, 0, 0}, 2.0f, 6.0f});
    renderer.addLight({LightType::Point, {0.0f, 1.5f, -3.5f}, {}, {0, 1, 0}, 2.0f, 3.0f});
    renderer.draw(box, crateMat, glm::translate(glm::mat4(1), {0.0f, 1.0f, -5.0f}));
    renderer.end();
    EXPECT_EQ(renderer.stats().lights, Renderer3D::kMaxPointLights);
    const glm::ivec2 crate = project({0.0f, 1.3f, -4.5f});
    const Rgb lit = pixel(grab(), crate.x, crate.y);
    EXPECT_GT(lit.g, lit.r + 40) << lit.r << "," << lit.g << "," << lit.b;
}

TEST_F(NightScene, ContextLossIsSurvived) {
    auto texture = std::make_shared<Texture>(
        2, 2, 4,
        std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    crateMat.texture = texture;
    render();
    const Image before = grab();
    const Status remade = platform().recreateContext();
    ASSERT_TRUE(remade) << remade.error();
    render();  // shaders, meshes, buffers and the texture are all made again
    const Image after = grab();
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(NightScene, ABrokenShaderReportsItsLog) {
    GpuProgram broken("broken", "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n",
                      "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = "
                      "vec4(undefined_name); }\n");
    const Status built = broken.build();
    EXPECT_FALSE(built);
    EXPECT_EQ(built.error().rfind("broken fragment shader: ", 0), 0u) << built.error();
    EXPECT_NE(built.error().find("undefined_name"), std::string::npos) << built.error();
}

}  // namespace
}  // namespace engine
