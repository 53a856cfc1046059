// The real game scene on each map, drawn in a window frame under the offscreen driver from the
// player's start: draw calls and frame time. With --shots DIR it also writes what the player sees
// there as DIR/map_<id>.png; --view ID:X,Y,Z,YAW,PITCH looks from elsewhere on that map instead.
// And headless frames of each map with every monster chasing the player: the whole frame against
// the physics steps and crowd updates of the same frames. Every catalogue map the build holds.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/SdkCommand.h"
#include "app/UiSubsystems.h"
#include "bench/support/FigureReporter.h"
#include "bench/support/OffscreenPlatform.h"
#include "bench/support/TimedSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60.0;

struct View {
    engine::Vec3 at{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
};

using bench::Clock;
using bench::seconds;
using bench::TimedNavigation;
using bench::TimedPhysics;

std::filesystem::path gShots;
std::map<int, double> gFrameVsPhysicsCrowd;
std::map<int, View> gViews;
std::map<int, int> gDrawCalls;
std::map<int, std::size_t> gTextureBytes;

/// A game scene on one map, as the menu would start it, drawn offscreen or headless.
class MapRun {
public:
    /// `drawn`: with the renderer, else headless.
    MapRun(int mapId, bool drawn) {
        registerAllComponentTypes();
        store_ = engine::SettingsStore::open(dir_ / "profile.db");
        world_ = std::make_unique<engine::World>(engine::WorldOptions{NR_BENCH_RESOURCES, store_.get(), 7});
        auto assets = engine::registerRenderAssetKinds(*world_);
        if (drawn) {
            auto render = std::make_unique<engine::RenderSubsystem>(assets, [] { return kSize; });
            if (const engine::Status ready = render->init(); !ready) {
                error_ = ready.error();
                return;
            }
            render_ = world_->addSubsystem(std::move(render));
        }
        physics_ = world_->addSubsystem(std::make_unique<TimedPhysics>());
        navigation_ = world_->addSubsystem(std::make_unique<TimedNavigation>());
        installSdk(*world_, SdkOptions{}, 7, dir_);
        installUiSubsystems(*world_, UiToolOptions{});
        if (render_) {
            // The HUD over the view, as in a window.
            engine::ui::UiSystem& ui = engine::ui::UiSystem::of(*world_);
            ui.setScreenSize({float(kSize.x), float(kSize.y)});
            ui.setPainter([r = render_](const engine::ui::UiDrawList& list) {
                engine::ui::UiPainter::paint(list, r->draw2D(), r->assets().sprites());
            });
        }
        engine::AudioOptions audio;
        // The game's own path: OpenAL mixes on its own thread (here into its null backend), as on
        // a phone. The loopback device would mix on this thread, which only tests and the sound
        // tool do, and would bill the map's sound loops to its frame.
        audio.output = engine::AudioOutput::Device;
        engine::AudioSystem::install(*world_, audio);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{mapId, 0});
        if (!world_->loadSceneNow("GameScene")) {
            error_ = "the game scene did not load";
            return;
        }
        // The player is put at the start 0.1 s in; let the view settle after that.
        for (int i = 0; i < 30; ++i) frame();
        if (auto v = gViews.find(mapId); v != gViews.end()) {
            auto* character = P_Controller::Instance().Character.get();
            if (character) {
                character->teleport(v->second.at);
                character->setYaw(v->second.yaw);
                character->setPitch(v->second.pitch);
            }
            for (int i = 0; i < 3; ++i) frame();
        }
    }
    ~MapRun() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::string& error() const { return error_; }
    void frame() {
        world_->frame(kFrame);
        if (render_) render_->finishFrame();
    }
    const engine::RenderStats& stats() const { return render_->stats(); }
    /// Binds every loaded texture once; the bytes the live textures then hold on the GPU.
    std::size_t uploadAllTextures() {
        for (const auto& [name, texture] : render_->assets().loadedTextures()) texture->bind(0);
        return engine::Texture::gpuBytes();
    }
    /// Seconds spent in physics steps and crowd updates since the run began.
    double physicsAndCrowd() const { return physics_->spent + navigation_->spent; }

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("nr_bench_maps_" + std::to_string(::getpid()));
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    engine::RenderSubsystem* render_ = nullptr;
    TimedPhysics* physics_ = nullptr;
    TimedNavigation* navigation_ = nullptr;
    std::string error_;
};

void mapFrame(benchmark::State& state, int mapId) {
    MapRun run(mapId, true);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    for (auto _ : state) {
        run.frame();
        glFinish();
    }
    gDrawCalls[mapId] = run.stats().drawCalls;
    // The GPU memory of every texture the run holds (the map's surfaces, the HUD's atlas and
    // glyphs), as a run that looks everywhere would upload them.
    gTextureBytes[mapId] = run.uploadAllTextures();
    state.counters["drawcalls"] = run.stats().drawCalls;
    state.counters["triangles"] = run.stats().triangles;
    state.counters["lights"] = run.stats().lights;
    if (!gShots.empty()) {
        run.frame();
        const engine::Image shot = engine::screenshot::capture(kSize.x, kSize.y);
        std::string error;
        const std::string file = (gShots / ("map_" + std::to_string(mapId) + ".png")).string();
        if (!engine::screenshot::writePng(file, shot, &error))
            std::fprintf(stderr, "bench_maps: %s\n", error.c_str());
    }
}

// Every monster of the map on the player's heels, headless, timed frame by frame.
void chaseHeadless(benchmark::State& state, int mapId) {
    MapRun run(mapId, false);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    LevelManager::Instance().EnemyChase();
    for (int i = 0; i < 60; ++i) run.frame();
    std::vector<engine::Vec3> from;
    for (const auto& e : LevelManager::Instance().Enemies())
        if (Enemy* enemy = e.get()) from.push_back(enemy->transform().position());
    const double before = run.physicsAndCrowd();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        run.frame();
    }
    const double total = seconds(Clock::now() - t0), parts = run.physicsAndCrowd() - before;
    if (parts > 0.0) gFrameVsPhysicsCrowd[mapId] = total / parts;
    state.counters["physics_crowd_share"] = total > 0.0 ? parts / total : 0.0;
    int moved = 0;
    size_t i = 0;
    for (const auto& e : LevelManager::Instance().Enemies())
        if (Enemy* enemy = e.get(); enemy && i < from.size())
            moved += glm::distance(enemy->transform().position(), from[i++]) > 1.0f ? 1 : 0;
    state.counters["monsters_moved"] = moved;
}

/// The catalogue's maps whose templates the build holds.
std::vector<int> builtMaps() {
    std::vector<int> ids;
    for (const MapConfig& c : MapModels::DataList())
        if (std::filesystem::exists(std::filesystem::path(NR_BENCH_RESOURCES) /
                                    ("Map_" + std::to_string(c.Id) + ".json")))
            ids.push_back(c.Id);
    return ids;
}

// Takes this tool's own options out of the command line before the benchmark library reads it.
bool takeOptions(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) {
            gShots = argv[++i];
            std::filesystem::create_directories(gShots);
        } else if (a == "--view" && i + 1 < argc) {
            int id = 0;
            View v;
            if (std::sscanf(argv[++i], "%d:%f,%f,%f,%f,%f", &id, &v.at.x, &v.at.y, &v.at.z, &v.yaw,
                            &v.pitch) < 5) {
                std::fprintf(stderr, "bench_maps: --view ID:X,Y,Z,YAW[,PITCH]\n");
                return false;
            }
            gViews[id] = v;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!takeOptions(argc, argv)) return 2;
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto platform = bench::openOffscreen(kSize, "bench_maps");
    if (!platform) return 1;
    const std::vector<int> maps = builtMaps();
    for (int id : maps) {
        const std::string n = std::to_string(id);
        benchmark::RegisterBenchmark(("BM_Map" + n + "Frame").c_str(), mapFrame, id)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Map" + n + "ChaseHeadless").c_str(), chaseHeadless, id)
            ->Unit(benchmark::kMicrosecond);
    }
    auto ns = bench::runAll(argc, argv);
    for (int id : maps) {
        const std::string n = std::to_string(id);
        if (gDrawCalls.contains(id)) bench::figure("drawcalls_" + n, gDrawCalls[id], "count");
        if (gTextureBytes.contains(id))
            bench::figure("texture_bytes_" + n, double(gTextureBytes[id]), "bytes");
        if (ns.contains("BM_Map" + n + "Frame"))
            bench::figure("map" + n + "_frame_ms", ns["BM_Map" + n + "Frame"] / 1e6, "ms");
        if (ns.contains("BM_Map" + n + "ChaseHeadless"))
            bench::figure("map" + n + "_chase_frame_us", ns["BM_Map" + n + "ChaseHeadless"] / 1e3, "us");
        if (gFrameVsPhysicsCrowd.contains(id))
            bench::ratio("frame_vs_physics_crowd_" + n, gFrameVsPhysicsCrowd[id]);
    }
    // The first map's figures under the names the run's goals use.
    if (gDrawCalls.contains(0)) bench::figure("map0_drawcalls", gDrawCalls[0], "count");
    if (gFrameVsPhysicsCrowd.contains(0)) bench::ratio("frame_vs_physics_crowd", gFrameVsPhysicsCrowd[0]);
    return 0;
}
