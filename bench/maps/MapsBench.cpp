// The real game scene on each map, drawn in a window frame under the offscreen driver from the
// player's start: draw calls and frame time. With --shots DIR it also writes what the player sees
// there as DIR/map_<id>.png; --view ID:X,Y,Z,YAW,PITCH looks from elsewhere on that map instead.
// And headless frames of each map with every monster chasing the player: the whole frame against
// the physics steps and crowd updates of the same frames. For each map also the most triangles and
// draw calls (the HUD's with the 3D view's) of a full turn at the start and at a few dense points,
// and the peak resident size of the game's own window run. Every catalogue map the build holds.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
#include "engine/render/MeshRenderer.h"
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
/// The window's size: kSize, or a small one for --scan (what is drawn does not depend on it).
glm::ivec2 gSize = kSize;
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
float gScanStep = 0.0f;
int gScanMap = -1;

/// A game scene on one map, as the menu would start it, drawn offscreen or headless.
class MapRun {
public:
    /// `drawn`: with the renderer, else headless.
    MapRun(int mapId, bool drawn) {
        registerAllComponentTypes();
        store_ = engine::SettingsStore::open(dir_ / "profile.db").valueOr(nullptr);
        world_ = std::make_unique<engine::World>(engine::WorldOptions{NR_BENCH_RESOURCES, store_.get(), 7});
        auto assets = engine::registerRenderAssetKinds(*world_);
        if (drawn) {
            auto render = std::make_unique<engine::RenderSubsystem>(assets, [] { return gSize; });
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
            ui.setScreenSize({float(gSize.x), float(gSize.y)});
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
        if (auto* character = P_Controller::Instance().Character.get())
            start_ = {character->transform().position(), character->yaw(), character->pitch()};
        if (auto v = gViews.find(mapId); v != gViews.end()) {
            look(v->second);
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
    engine::World& world() { return *world_; }
    /// Where the player stood and looked once put at the map's start.
    const View& start() const { return start_; }
    /// Puts the player there, looking that way, from the next frame on.
    void look(const View& v) {
        if (auto* character = P_Controller::Instance().Character.get()) {
            if (glm::distance(character->transform().position(), v.at) > 0.01f) character->teleport(v.at);
            character->setYaw(v.yaw);
            character->setPitch(v.pitch);
        }
    }
    /// The last frame's draw calls and triangles, the HUD's counted with the 3D view's.
    glm::ivec2 frameLoad() const {
        const engine::Draw2D& hud = render_->draw2D();
        return {render_->stats().triangles + hud.triangles(), render_->stats().drawCalls + hud.drawCalls()};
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
    View start_;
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
        const std::string file = (gShots / ("map_" + std::to_string(mapId) + ".png")).string();
        if (const engine::Status written = engine::screenshot::writePng(file, shot); !written)
            std::fprintf(stderr, "bench_maps: %s\n", written.error().c_str());
    }
}

/// The most a frame of a map drew: triangles, and draw calls with the HUD's.
struct Load {
    int triangles = 0;
    int drawCalls = 0;
    void add(glm::ivec2 frame) {
        triangles = std::max(triangles, frame.x);
        drawCalls = std::max(drawCalls, frame.y);
    }
};
std::map<int, Load> gPeaks;

/// The most one full turn at `at` draws: `steps` views around, `frames` frames each (the first
/// frame of a step may still show the last one's view, so the benchmark counts two).
Load turnAround(MapRun& run, const engine::Vec3& at, float yaw, int steps = 12, int frames = 2) {
    Load load;
    for (int step = 0; step < steps; ++step) {
        run.look({at, yaw + 360.0f * float(step) / float(steps), 0.0f});
        for (int i = 0; i < frames; ++i) {
            run.frame();
            load.add(run.frameLoad());
        }
    }
    return load;
}

/// Where each map draws the most, picked by --scan 8 (the most triangles, and the most draw
/// calls, of a turn on an 8 m grid): the street's crossings and its far end, the hedge squares,
/// the corners of the rooms, the yard, the forest's edges, the warehouse and quarry corners.
const std::map<int, std::vector<engine::Vec3>> kDensePoints = {
    {0, {{8.0f, 0.0f, 38.0f}, {48.0f, 0.0f, 30.0f}, {-8.0f, 0.0f, -50.0f}}},
    {1, {{-22.0f, 0.0f, 18.0f}, {-14.0f, 0.0f, -22.0f}, {2.0f, 0.0f, 34.0f}}},
    {2, {{20.0f, 0.0f, -16.0f}, {-20.0f, 0.0f, 16.0f}, {-12.0f, 0.0f, -16.0f}}},
    {3, {{10.0f, 0.0f, 46.0f}, {-30.0f, 0.0f, 22.0f}, {-46.0f, 0.0f, -2.0f}}},
    {4, {{-36.0f, 0.0f, -44.0f}, {-20.0f, 0.0f, -52.0f}, {-44.0f, 0.0f, 20.0f}}},
    {50, {{-23.8f, 0.0f, -16.6f}, {-23.8f, 0.0f, 15.4f}, {16.2f, 0.0f, -16.6f}}},
    {51, {{-20.6f, 0.0f, -16.2f}, {19.4f, 0.0f, 15.8f}, {-20.6f, 0.0f, 15.8f}}},
};

// A full turn at the start and at each of the map's dense points, at high quality.
void mapTurns(benchmark::State& state, int mapId) {
    MapRun run(mapId, true);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    Load peak;
    for (auto _ : state) {
        peak = turnAround(run, run.start().at, run.start().yaw);
        if (auto points = kDensePoints.find(mapId); points != kDensePoints.end())
            for (const engine::Vec3& at : points->second) {
                const Load here = turnAround(run, at, 0.0f);
                peak.add({here.triangles, here.drawCalls});
            }
    }
    gPeaks[mapId] = peak;
    state.counters["max_triangles"] = peak.triangles;
    state.counters["max_drawcalls"] = peak.drawCalls;
}

std::map<int, double> gWindowRssMb;

/// The peak resident size of a running process so far (VmHWM), in megabytes; 0 once it is gone.
/// Read from the process itself: the rusage of a child spawned from this large process would
/// report this one's size, which the child's memory starts out as.
double peakResidentMb(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtod(line + 6, nullptr);
    std::fclose(f);
    return kb / 1024.0;
}

// The game's own executable in a window of the offscreen driver, with the driver's default
// settings, on one map for some seconds while the player turns on the spot with a controller's
// right stick: its peak resident size, watched until it exits.
void windowRun(benchmark::State& state, int mapId) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("nr_bench_window_" + std::to_string(::getpid()) + "_" + std::to_string(mapId));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "turn.txt").string();
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (!f) {
        state.SkipWithError("cannot write the input script");
        return;
    }
    std::fputs("f0 pad connect\nf40 axis rightx 0.6\n", f);
    std::fclose(f);
    const std::string id = std::to_string(mapId), data = (dir / "profile").string();
    std::vector<std::string> args = {
        NR_BENCH_GAME,  "--map",      id,   "--play",         "0",   "--seed", "7", "--seconds", "8",
        "--fixed-step", "--data-dir", data, "--input-script", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        double peak = 0.0;
        pid_t done = 0;
        while (spawned == 0 && (done = waitpid(child, &status, WNOHANG)) == 0) {
            peak = std::max(peak, peakResidentMb(child));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (spawned != 0 || done != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window run failed");
            break;
        }
        gWindowRssMb[mapId] = peak;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (gWindowRssMb.contains(mapId)) state.counters["rss_mb"] = gWindowRssMb[mapId];
}

// --scan STEP[:ID]: a turn at every point of a grid STEP metres apart over the map's meshes, and the
// points whose turn drew the most triangles or draw calls, to choose the dense points from.
void scanMap(int mapId, float step) {
    MapRun run(mapId, true);
    if (!run.error().empty()) {
        std::fprintf(stderr, "bench_maps: map %d: %s\n", mapId, run.error().c_str());
        return;
    }
    glm::vec2 lo(1e9f), hi(-1e9f);
    // The scenery far beyond the play area (the far ground, the skyline) is left out.
    const glm::vec2 start(run.start().at.x, run.start().at.z);
    for (engine::MeshRenderer* m : run.world().findObjectsOfType<engine::MeshRenderer>()) {
        const engine::Vec3 p = m->transform().position();
        if (glm::distance(glm::vec2(p.x, p.z), start) > 90.0f) continue;
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    std::vector<std::pair<engine::Vec3, Load>> found;
    for (float x = lo.x; x <= hi.x; x += step)
        for (float z = lo.y; z <= hi.y; z += step) {
            const engine::Vec3 at(x, run.start().at.y, z);
            found.emplace_back(at, turnAround(run, at, 0.0f, 8, 1));
        }
    for (int by = 0; by < 2; ++by) {
        std::sort(found.begin(), found.end(), [by](const auto& a, const auto& b) {
            return by == 0 ? a.second.triangles > b.second.triangles
                           : a.second.drawCalls > b.second.drawCalls;
        });
        for (std::size_t i = 0; i < std::min<std::size_t>(6, found.size()); ++i)
            std::printf("scan map %d by %s at %.1f,%.1f,%.1f triangles %d drawcalls %d\n", mapId,
                        by == 0 ? "triangles" : "drawcalls", found[i].first.x, found[i].first.y,
                        found[i].first.z, found[i].second.triangles, found[i].second.drawCalls);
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
        } else if (a == "--scan" && i + 1 < argc) {
            // STEP, or STEP:ID for one map
            if (std::sscanf(argv[++i], "%f:%d", &gScanStep, &gScanMap) < 1) gScanStep = 0.0f;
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
    if (gScanStep > 0.0f) gSize = {320, 180};
    auto platform = bench::openOffscreen(gSize, "bench_maps");
    if (!platform) return 1;
    const std::vector<int> maps = builtMaps();
    if (gScanStep > 0.0f) {
        for (int id : maps)
            if (gScanMap < 0 || id == gScanMap) scanMap(id, gScanStep);
        return 0;
    }
    for (int id : maps) {
        const std::string n = std::to_string(id);
        benchmark::RegisterBenchmark(("BM_Map" + n + "Frame").c_str(), mapFrame, id)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Map" + n + "ChaseHeadless").c_str(), chaseHeadless, id)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Map" + n + "Turns").c_str(), mapTurns, id)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_Map" + n + "WindowRun").c_str(), windowRun, id)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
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
        if (gWindowRssMb.contains(id)) bench::figure("window_rss_mb_" + n, gWindowRssMb[id], "MB");
        if (gPeaks.contains(id)) {
            bench::figure("max_triangles_" + n, gPeaks[id].triangles, "count");
            bench::figure("max_drawcalls_" + n, gPeaks[id].drawCalls, "count");
        }
    }
    // The first map's figures under the names the run's goals use.
    if (gDrawCalls.contains(0)) bench::figure("map0_drawcalls", gDrawCalls[0], "count");
    if (gFrameVsPhysicsCrowd.contains(0)) bench::ratio("frame_vs_physics_crowd", gFrameVsPhysicsCrowd[0]);
    return 0;
}
