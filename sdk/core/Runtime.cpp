/*
 * Ties the shared services of the local SDKs together and drives them from pump(). A delayed
 * callback makes two hops: its timer fires in the scheduler, which posts the step to the executor,
 * which runs it when drained. The database is opened only when first asked for, and its outcome is
 * remembered. Random creatives draw from the same generator that answers_ owns, so the order of
 * draws affects what later calls get.
 */
#include "sdk/core/Runtime.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>

#include "engine/core/Clock.h"
#include "sdk/core/HeadlessPresenter.h"

namespace sdk {
namespace {

constexpr std::array<const char*, 8> kHeadlines = {
    "Lanterns that outlast the night",
    "Warm soup, delivered before dark",
    "Sleep tight: quilts for cold rooms",
    "Night buses every ten minutes",
    "Fresh batteries, brighter beams",
    "Learn the cello in thirty days",
    "Tea for the long watch",
    "Boots for snow and worse",
};
constexpr std::array<const char*, 5> kAdvertisers = {"Moth & Flame", "Hollow Lane Co.", "Nightjar Goods",
                                                     "Owl Post", "Old Mill Bakery"};

}  // namespace

// Members are built in declaration order: config_ exists before answers_ reads it, and scheduler_
// before the presenter takes a reference to it.
Runtime::Runtime(StandInConfig config, std::filesystem::path dataDir, WallClock clock)
    : config_(std::move(config)),
      dataDir_(std::move(dataDir)),
      clock_(clock ? std::move(clock) : WallClock([] { return engine::clock::now(); })),
      answers_(config_.makeAnswers()),
      presenter_(std::make_unique<HeadlessPresenter>(scheduler_)) {}

Runtime::~Runtime() {
    // what is still queued may hold ads and callbacks; drop it before the presenter goes
    executor_.clear();
    // Without these explicit steps presenter_, declared last, would be destroyed first, ahead of
    // the queued work.
    scheduler_.clear();
    presenter_.reset();
}

// Timers advance before the drain, so a step whose delay ends in this pump also runs in this pump.
void Runtime::pump(double realSeconds) {
    presenter_->advance(realSeconds);
    scheduler_.advance(realSeconds);
    executor_.drain();
}

void Runtime::deliverAfter(double seconds, std::function<void()> step) {
    scheduler_.after(seconds, [this, step = std::move(step)]() mutable { executor_.post(std::move(step)); });
}

void Runtime::setPresenter(std::unique_ptr<AdPresenter> presenter) {
    // A null argument keeps the current presenter, so presenter() has an object to return. A
    // replacement destroys the old one, and references to it end here.
    if (presenter) presenter_ = std::move(presenter);
}

std::string Runtime::wallNowText() const {
    const auto now = wallNow();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       ms);
}

engine::Result<Database*> Runtime::database() {
    if (database_.isOpen()) return &database_;
    // Opening is attempted once; after a failure later calls repeat the stored reason without
    // touching the disk.
    if (databaseTried_) return engine::Result<Database*>::failure(databaseError_);
    databaseTried_ = true;
    if (dataDir_.empty()) {
        databaseError_ = "no data folder";
        return engine::Result<Database*>::failure(databaseError_);
    }
    // Write-ahead log without a sync per commit: an event costs no disk flush on the main thread,
    // and a crash of the game still keeps every committed row (only a power cut may lose the last).
    auto status =
        database_.open(databaseFile(dataDir_),
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE IF NOT EXISTS sdk_state (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
    if (!status) {
        databaseError_ = status.error();
        return engine::Result<Database*>::failure(databaseError_);
    }
    return &database_;
}

Creative Runtime::makeCreative() {
    Creative c;
    c.seed = answers_.random()();
    c.headline = kHeadlines[c.seed % kHeadlines.size()];
    // Dividing by the 8 headlines first makes the advertiser independent of the headline index:
    // seed 21 gives headline 21 % 8 = 5 and advertiser (21 / 8) % 5 = 2.
    c.advertiser = kAdvertisers[(c.seed / kHeadlines.size()) % kAdvertisers.size()];
    return c;
}

}  // namespace sdk
