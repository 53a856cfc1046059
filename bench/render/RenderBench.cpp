// Draw calls and frame time of the renderer under the offscreen GL driver.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

#include "bench/support/FigureReporter.h"
#include "bench/support/OffscreenPlatform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Renderer3D.h"

namespace {

constexpr int kBoxes = 200;
constexpr glm::ivec2 kSize{1280, 720};
// Set by the four-material run of drawBoxes and read by main once the benchmarks have finished.
int gDrawCalls = 0;

// Times whole frames of the same kBoxes boxes, varying only how many materials they share.
// Renderer, mesh, materials and camera are built before the loop, so their setup is not timed.
void drawBoxes(benchmark::State& state, int materialCount) {
    engine::Renderer3D renderer;
    if (const engine::Status ready = renderer.init(); !ready) {
        state.SkipWithError(ready.error().c_str());
        return;
    }
    engine::Mesh box("box", engine::primitives::box());
    std::vector<engine::Material> materials(static_cast<std::size_t>(materialCount));
    for (int i = 0; i < materialCount; ++i)
        materials[i].color = glm::vec4(0.2f + 0.1f * float(i % 4), 0.3f, 0.3f, 1.0f);
    engine::ViewCamera cam;
    cam.position = {0, 12, 24};
    cam.view = glm::lookAt(cam.position, glm::vec3(0), glm::vec3(0, 1, 0));
    engine::Environment env;
    for (auto _ : state) {
        renderer.begin(kSize, cam, env);
        // The spot sits at the camera and points at the origin, which is also where the camera
        // looks.
        renderer.addLight({engine::LightType::Spot, cam.position, glm::normalize(-cam.position), glm::vec3(1),
                           3.0f, 40.0f});
        for (int i = 0; i < kBoxes; ++i) {
            // Lays out 20 columns by 10 rows; the integer division picks the row. Box 45 is column
            // 5, row 2, so x is -5 and z is -4.
            const glm::vec3 p(float(i % 20) - 10.0f, 0.5f, float(i / 20) * 1.5f - 7.0f);
            // Neighbouring boxes never share a material here: with four materials, each one recurs
            // every fourth box and serves 50 of them.
            renderer.draw(box, materials[i % materialCount], glm::translate(glm::mat4(1), p));
        }
        renderer.end();
        // Waits until GL has completed the frame, so the iteration's time covers the rendering and
        // not just the submission of commands.
        glFinish();
    }
    state.counters["drawcalls"] = renderer.stats().drawCalls;
    // The run with a material per box must not overwrite the reported count.
    if (materialCount == 4) gDrawCalls = renderer.stats().drawCalls;
}

void BM_Boxes4Materials(benchmark::State& state) {
    drawBoxes(state, 4);
}
BENCHMARK(BM_Boxes4Materials)->Unit(benchmark::kMillisecond);

// The same boxes with a material each: one draw call per box, what batching saves.
void BM_BoxesOwnMaterials(benchmark::State& state) {
    drawBoxes(state, kBoxes);
}
BENCHMARK(BM_BoxesOwnMaterials)->Unit(benchmark::kMillisecond);

// Times a full world frame of a loaded scene at a fixed step of 1/60 second. Registration,
// renderer setup and scene loading all happen before the timed loop, and a failure in the last two
// skips the benchmark with a message.
void BM_NightTestFrame(benchmark::State& state) {
    engine::registerRenderComponents(engine::TypeRegistry::global());
    engine::World world({NR_BENCH_RESOURCES});
    auto render = std::make_unique<engine::RenderSubsystem>(engine::registerRenderAssetKinds(world),
                                                            [] { return kSize; });
    if (const engine::Status ready = render->init(); !ready) {
        state.SkipWithError(ready.error().c_str());
        return;
    }
    // Ownership moves to the world here, so the loop reaches the subsystem through this plain
    // pointer, which is used only while the world is alive.
    engine::RenderSubsystem* r = world.addSubsystem(std::move(render));
    if (!world.loadSceneNow("NightTest")) {
        state.SkipWithError("the NightTest scene did not load");
        return;
    }
    for (auto _ : state) {
        world.frame(1.0 / 60.0);
        r->finishFrame();
        glFinish();
    }
}
BENCHMARK(BM_NightTestFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Opened before any benchmark runs, because their renderers issue GL calls, and held until
    // main returns.
    auto platform = bench::openOffscreen(kSize, "bench_render");
    if (!platform) return 1;
    auto ns = bench::runAll(argc, argv);
    bench::figure("drawcalls", gDrawCalls, "count");
    // Times arrive in nanoseconds: 16,000,000 becomes 16 ms.
    bench::figure("frame_ms", ns["BM_NightTestFrame"] / 1e6, "ms");
    bench::figure("boxes_frame_ms", ns["BM_Boxes4Materials"] / 1e6, "ms");
    // Guards the division when the unbatched time is zero. Times of 2 ms and 8 ms give 0.25, so a
    // value below 1 means sharing materials was faster.
    if (ns["BM_BoxesOwnMaterials"] > 0)
        bench::ratio("boxes_batched_vs_unbatched", ns["BM_Boxes4Materials"] / ns["BM_BoxesOwnMaterials"]);
    return 0;
}
