// The sound manager's effect path: PlaySound of an effect, one call per frame of a running game,
// through the real sound manager template, pool and clips on a loopback device. Reports the heap
// allocations made inside PlaySound (goal: none once the pool has grown) and its time per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/Registration.h"
#include "bench/support/FigureReporter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "kit/manager/SoundManager.h"

namespace {

// Relaxed order is enough, since the counter is only a tally and no other data depends on it.
// Allocations of other threads count too.
std::atomic<long long> gAllocations{0};

void* allocate(size_t n, size_t align = 0) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 become 128. A plain request for 0 bytes asks for 1, because
    // malloc(0) may return null, which would look like a failure here.
    void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

// Replacing the global operators makes allocations through new visible to the counter; direct
// calls of malloc are not counted.
void* operator new(size_t n) {
    return allocate(n);
}
void* operator new[](size_t n) {
    return allocate(n);
}
void* operator new(size_t n, std::align_val_t a) {
    return allocate(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
    return allocate(n, size_t(a));
}
// free suits memory from both malloc and aligned_alloc, so all the delete forms can share it.
// Releases are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

// At 60 frames a second this is 10 seconds of game time, in which the pool can grow before
// counting starts.
constexpr int kWarmUp = 600;
// The benchmark's reported name contains this number, so the name looked up in main has to change
// with it.
constexpr int kCalls = 10'000;
constexpr const char* kEffect = "sfx_button_low";

// The environment variable wins. Otherwise three folders are climbed from the executable's own:
// /x/build/p/bench/audio/tool gives /x/build/p/resources.
std::filesystem::path resourceRoot() {
    if (const char* env = std::getenv("NR_RESOURCE_DIR")) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path().parent_path() / "resources";  // build/<preset>/bench/audio
}

// A running game: the sound manager with its pool, the switches on, a listener, loopback audio.
struct Game {
    std::filesystem::path dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    Brasko::SoundManager* manager = nullptr;

    Game() {
        registerAllComponentTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "nightrun-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        store = engine::SettingsStore::open(dir / "bench.db").valueOr(nullptr);
        store->setInt("music", 1);
        store->setInt("sound", 1);
        // The world gets a raw pointer to the store, so the store is made first and must live
        // longer.
        world = std::make_unique<engine::World>(engine::WorldOptions{resourceRoot(), store.get()});
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(*world, audio);
        world->createObject("Camera")->addComponent<engine::AudioListener>();
        // Stops the whole program, since figures measured without a manager would mean nothing.
        if (!world->instantiate("sound/SoundManager")) std::abort();
        manager = Brasko::SoundManager::Instance();
        if (!manager) std::abort();
    }
    ~Game() {
        // The world goes before the store it points to, and the store before the folder that holds
        // its file.
        world.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Stays at -1 when BM_PlaySound has not run, which no real average can be.
double gAllocsPerCall = -1.0;

void BM_PlaySound(benchmark::State& state) {
    Game game;
    for (int i = 0; i < kWarmUp; ++i) {
        game.manager->PlaySound(kEffect);
        game.world->frame(1.0 / 60);
    }
    long long allocations = 0;
    long long calls = 0;
    for (auto _ : state) {
        // The counter is read directly around the call, so allocations made while the world
        // advances stay out of the sum.
        const long long before = gAllocations.load(std::memory_order_relaxed);
        game.manager->PlaySound(kEffect);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++calls;
        // The frame lets the game move on between two calls, but its time must not count as
        // PlaySound's.
        state.PauseTiming();
        game.world->frame(1.0 / 60);
        state.ResumeTiming();
    }
    // An average over the calls: 5 allocations in 10,000 calls give 0.0005, so even a rare one
    // shows.
    gAllocsPerCall = double(allocations) / double(calls);
    state.counters["allocs_per_call"] = gAllocsPerCall;
}
// A fixed count keeps the work the same from run to run and adds the "/iterations:10000" suffix to
// the name.
BENCHMARK(BM_PlaySound)->Iterations(kCalls);

// The part of every call that reads the "sound" switch from the settings store.
void BM_IsSoundOn(benchmark::State& state) {
    Game game;
    // Keeps the compiler from dropping a call whose result is not used.
    for (auto _ : state) benchmark::DoNotOptimize(Brasko::SoundManager::IsSoundOn());
}
BENCHMARK(BM_IsSoundOn);

}  // namespace

int main(int argc, char** argv) {
    auto ns = bench::runAll(argc, argv);
    bench::figure("playsound_allocs", gAllocsPerCall, "count");
    // The key must match the benchmark's full name, with the iteration suffix.
    bench::figure("playsound_time", ns["BM_PlaySound/iterations:10000"], "ns");
    return 0;
}
