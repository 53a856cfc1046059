// What the SDK layer and the web client cost the frame: the per-frame pump of the local SDKs,
// storing one analytics event (against a table that flushes the disk on every commit), and one
// non-blocking poll of transfers in flight.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/FigureReporter.h"
#include "engine/core/Log.h"
#include "kit/http/WebRequest.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/core/Runtime.h"
#include "sdk/mediation/LocalMediation.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::filesystem::path scratchDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("nr_bench_sdk_" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

/// A frame's pump while the mediation SDK keeps a rewarded ad and an interstitial loaded and a
/// banner on screen: the steady state of a run.
void BM_PumpSteadyState(benchmark::State& state) {
    sdk::Runtime runtime(sdk::StandInConfig{}, {});
    sdk::mediation::LocalMediation m(runtime);
    m.setSdkKey(std::string(86, 'k'));
    m.initialize();
    for (int i = 0; i < 120; ++i) runtime.pump(kFrame);
    m.loadRewardedAd("r");
    m.loadInterstitial("i");
    m.createBanner("b", sdk::ScreenPosition::BottomCenter);
    m.showBanner("b");
    for (int i = 0; i < 120; ++i) runtime.pump(kFrame);
    for (auto _ : state) runtime.pump(kFrame);
}
BENCHMARK(BM_PumpSteadyState);

void BM_LogEvent(benchmark::State& state) {
    const auto dir = scratchDir();
    {
        sdk::Runtime runtime(sdk::StandInConfig{}, dir);
        sdk::analytics::LocalAnalytics analytics(runtime);
        analytics.checkAndFixDependencies([](auto) {});
        for (int i = 0; i < 60; ++i) runtime.pump(kFrame);
        const std::vector<sdk::analytics::Parameter> params = {
            {"ad_platform", std::string("X")}, {"ad_source", std::string("House Ads")}, {"value", 0.0125}};
        for (auto _ : state) benchmark::DoNotOptimize(analytics.logEvent("ad_impression", params));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEvent)->Iterations(500);

/// The same row into a table with SQLite's default journal, which flushes the disk on every commit.
void BM_LogEventSyncedJournal(benchmark::State& state) {
    const auto dir = scratchDir();
    {
        sdk::Database db;
        (void)db.open(dir / "synced.db", "");
        sdk::analytics::EventStore store(db);
        (void)store.ensureTable();
        for (auto _ : state)
            benchmark::DoNotOptimize(
                store.append("2026-01-01T00:00:00.000Z", "ad_impression",
                             R"({"ad_platform":"X","ad_source":"House Ads","value":0.0125})"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEventSyncedJournal)->Iterations(50);

/// A listener that accepts connections and never answers, so that transfers stay in flight.
struct SilentServer {
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

void BM_PollEightInFlight(benchmark::State& state) {
    SilentServer server;
    std::vector<std::unique_ptr<KeloGame::WebRequest>> requests;
    for (int i = 0; i < 8; ++i)
        requests.push_back(
            KeloGame::WebRequest::get("http://127.0.0.1:" + std::to_string(server.port) + "/"));
    for (int i = 0; i < 10; ++i) KeloGame::WebRequest::poll();
    for (auto _ : state) KeloGame::WebRequest::poll();
}
BENCHMARK(BM_PollEightInFlight);

}  // namespace

int main(int argc, char** argv) {
    engine::log::setMinimumLevel(engine::log::Level::Error);
    auto ns = bench::runAll(argc, argv);
    constexpr double frameBudgetNs = 1e9 / 60.0;
    bench::figure("sdk_pump_per_frame", ns["BM_PumpSteadyState"], "ns");
    bench::figure("analytics_event_stored", ns["BM_LogEvent/iterations:500"] / 1000.0, "us");
    bench::figure("web_poll_8_in_flight", ns["BM_PollEightInFlight"], "ns");
    bench::figure("analytics_event_synced_journal", ns["BM_LogEventSyncedJournal/iterations:50"] / 1000.0,
                  "us");
    bench::ratio("analytics_event_vs_synced_journal",
                 ns["BM_LogEvent/iterations:500"] / ns["BM_LogEventSyncedJournal/iterations:50"]);
    bench::ratio("analytics_event_of_frame_budget", ns["BM_LogEvent/iterations:500"] / frameBudgetNs);
    bench::ratio("web_poll_of_frame_budget", ns["BM_PollEightInFlight"] / frameBudgetNs);
    return 0;
}
