#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/adnetwork/AppStateNotifier.h"
#include "sdk/core/Signal.h"

namespace sdk::adnetwork {

struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const;
};
using LoadAdError = AdError;

/// What an impression earned, in millionths of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

/// A request's targeting; the default one asks for nothing in particular.
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

/// A loaded full-screen ad of the network (app-open or interstitial), owned by whoever loaded it.
/// Its events are delivered on the main thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    Signal<const AdValue&> paid;
    Signal<> impressionRecorded;
    Signal<> clicked;
    Signal<> opened;
    Signal<> closed;
    Signal<const AdError&> failedToOpen;

    /// False once the ad has been shown, has expired or was destroyed.
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;
};

using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error)>;

/// The ad network SDK: start-up, app-open ads and interstitials by ad unit id, app-state
/// notifications, and an executor that runs steps on the main thread during a later frame.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void initialize(std::function<void(const InitializationStatus&)> completion) = 0;
    /// The completion runs on the main thread some frames later with the ad or an error (either
    /// may be missing).
    virtual void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               LoadCallback completion) = 0;
    virtual void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCallback completion) = 0;
    virtual AppStateNotifier& appState() = 0;
    /// Any thread: runs `step` on the main thread during a later frame.
    virtual void executeInUpdate(std::function<void()> step) = 0;
};

}  // namespace sdk::adnetwork
