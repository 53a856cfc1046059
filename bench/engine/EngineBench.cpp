// Per-frame Update dispatch and the singleton accessor's hit path.
#include <benchmark/benchmark.h>

#include "bench/support/FigureReporter.h"
#include "engine/core/World.h"
#include "kit/base/SingletonGame.h"

namespace {

// Times one frame that updates 10,000 components and a lookup of a manager that is already in the
// scene. main takes both times from runAll's results and reports the first one per component.
constexpr int kComponents = 10'000;

class Ticker : public Brasko::MonoBase {
public:
    NR_COMPONENT(Ticker);
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Manager : public Brasko::SingletonGame<Manager> {
public:
    NR_COMPONENT(Manager);
    int value = 1;
};

void BM_UpdateDispatch(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) world.createObject("t")->addComponent<Ticker>();
    world.frame(1.0 / 60);  // starts them
    for (auto _ : state) world.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UpdateDispatch);

void BM_SingletonHit(benchmark::State& state) {
    engine::World world;
    // Added before the loop, so each timed Instance() call finds a manager present.
    world.createObject("m")->addComponent<Manager>();
    int sum = 0;
    for (auto _ : state) {
        sum += Manager::Instance().value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SingletonHit);

}  // namespace

int main(int argc, char** argv) {
    auto ns = bench::runAll(argc, argv);
    // One iteration is a whole frame, so a frame of 50,000 ns is reported as 5 ns per component.
    bench::figure("update_per_component", ns["BM_UpdateDispatch"] / kComponents, "ns");
    bench::figure("singleton_hit", ns["BM_SingletonHit"], "ns");
    return 0;
}
