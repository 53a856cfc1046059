#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/AdPresenter.h"
#include "sdk/core/Answers.h"
#include "sdk/core/Database.h"
#include "sdk/core/MainThreadExecutor.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/StandInConfig.h"

namespace sdk {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

/// What every local SDK shares: the main-thread executor that delivers their callbacks, their
/// timers, the answers they give, the presenter of what the player sees, the wall clock and their
/// SQLite file. The frame pumps it once; everything it calls runs on the main thread.
class Runtime {
public:
    /// `dataDir` empty: no file (everything that would be stored reports that it cannot be).
    /// `clock` empty: the engine's wall clock.
    Runtime(StandInConfig config, std::filesystem::path dataDir, WallClock clock = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Advances the SDKs' clock by real time, then runs what is due on the main thread.
    void pump(double realSeconds);

    /// Runs `step` on the main thread at the next drain.
    void deliver(std::function<void()> step) { executor_.post(std::move(step)); }
    /// Runs `step` on the main thread once `seconds` of SDK time have passed.
    void deliverAfter(double seconds, std::function<void()> step);

    MainThreadExecutor& executor() { return executor_; }
    Scheduler& scheduler() { return scheduler_; }
    Answers& answers() { return answers_; }
    const StandInConfig& config() const { return config_; }

    AdPresenter& presenter() { return *presenter_; }
    /// Replaces the headless presenter (the window installs its overlays).
    void setPresenter(std::unique_ptr<AdPresenter> presenter);

    std::chrono::system_clock::time_point wallNow() const { return clock_(); }
    /// ISO 8601 UTC text of the wall clock, with milliseconds.
    std::string wallNowText() const;

    /// The SDKs' SQLite file, opened on first use, or why there is none.
    engine::Result<Database*> database();
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// A creative for an ad about to be shown (deterministic for the seed).
    Creative makeCreative();

private:
    StandInConfig config_;
    std::filesystem::path dataDir_;
    WallClock clock_;
    MainThreadExecutor executor_;
    Scheduler scheduler_;
    Answers answers_;
    Database database_;
    std::string databaseError_;
    bool databaseTried_ = false;
    std::unique_ptr<AdPresenter> presenter_;
};

}  // namespace sdk
