#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "sdk/adnetwork/AdNetwork.h"

/// The app-open ad a component has loaded and holds until it is shown, fails or grows stale
/// (four hours after loading), and the show gate both app-open components use.
class HeldOpenAd {
public:
    static constexpr std::chrono::hours kLifetime{4};

    /// Holds a freshly loaded ad; its lifetime starts now.
    void hold(std::shared_ptr<sdk::adnetwork::FullScreenAd> ad);
    /// Loaded, still showable, and not stale.
    bool available() const;
    /// Destroys the held ad, if any.
    void destroy();
    const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad() const { return _ad; }

    /// Logs the gate's inputs and shows the ad unless it is switched off, not available, already
    /// on screen, a mediation ad is showing, or the player bought the ads away.
    void showIfAvailable(bool off, bool showing, bool mediationShow);

    /// Runs `react` on the main thread whenever the app's state changes (the platform may report
    /// it from its own thread). Null without an SDK host.
    static sdk::Connection onAppState(std::function<void(sdk::adnetwork::AppState)> react);
    /// Hands one state change to `react` on the main thread.
    static void post(std::function<void(sdk::adnetwork::AppState)> react, sdk::adnetwork::AppState state);

private:
    std::shared_ptr<sdk::adnetwork::FullScreenAd> _ad;
    std::chrono::system_clock::time_point _expireTime{};
};
