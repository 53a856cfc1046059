// The real game scene on each map, drawn in a window frame under the offscreen driver from the
// player's start: draw calls and frame time. With --shots DIR it also writes what the player sees
// there as DIR/map_<id>.png; --view ID:X,Y,Z,YAW,PITCH looks from elsewhere on that map instead.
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
#include "app/UiTools.h"
#include "bench/support/FigureReporter.h"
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
#include "game/context/GameContext.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60.0;

struct View {
    engine::Vec3 at{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
};

std::filesystem::path gShots;
std::map<int, View> gViews;
std::map<int, int> gDrawCalls;

/// A game scene on one map, as the menu would start it, with its renderer drawing offscreen.
class MapRun {
public:
    explicit MapRun(int mapId) {
        registerAllComponentTypes();
        store_ = engine::SettingsStore::open(dir_ / "profile.db");
        world_ = std::make_unique<engine::World>(engine::WorldOptions{NR_BENCH_RESOURCES, store_.get(), 7});
        auto render = std::make_unique<engine::RenderSubsystem>(engine::registerRenderAssetKinds(*world_),
                                                                [] { return kSize; });
        std::string error;
        if (!render->init(&error)) {
            error_ = error;
            return;
        }
        render_ = world_->addSubsystem(std::move(render));
        world_->addSubsystem(std::make_unique<engine::PhysicsSystem>());
        world_->addSubsystem(std::make_unique<engine::NavigationSystem>());
        installSdk(*world_, SdkOptions{}, 7, dir_);
        installUiSubsystems(*world_, UiToolOptions{});
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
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
        render_->finishFrame();
    }
    const engine::RenderStats& stats() const { return render_->stats(); }

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("nr_bench_maps_" + std::to_string(::getpid()));
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    engine::RenderSubsystem* render_ = nullptr;
    std::string error_;
};

void mapFrame(benchmark::State& state, int mapId) {
    MapRun run(mapId);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    for (auto _ : state) {
        run.frame();
        glFinish();
    }
    gDrawCalls[mapId] = run.stats().drawCalls;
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

void BM_Map0Frame(benchmark::State& state) {
    mapFrame(state, 0);
}
BENCHMARK(BM_Map0Frame)->Unit(benchmark::kMillisecond);

void BM_Map50Frame(benchmark::State& state) {
    mapFrame(state, 50);
}
BENCHMARK(BM_Map50Frame)->Unit(benchmark::kMillisecond);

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
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::PlatformOptions o;
    o.width = kSize.x;
    o.height = kSize.y;
    o.hidden = true;
    o.vsync = false;
    o.targetFrameRate = 0;
    std::string error;
    auto platform = engine::Platform::create(o, &error);
    if (!platform) {
        std::fprintf(stderr, "bench_maps: %s\n", error.c_str());
        return 1;
    }
    auto ns = bench::runAll(argc, argv);
    bench::figure("map0_drawcalls", gDrawCalls[0], "count");
    bench::figure("map50_drawcalls", gDrawCalls[50], "count");
    bench::figure("map0_frame_ms", ns["BM_Map0Frame"] / 1e6, "ms");
    bench::figure("map50_frame_ms", ns["BM_Map50Frame"] / 1e6, "ms");
    return 0;
}
