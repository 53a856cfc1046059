#pragma once
#include <array>
#include <string>

#include "sdk/core/AdPresenter.h"
#include "sdk/core/Signal.h"

namespace sdk::mediation {

/// An impression: what was shown, where it came from and what it earned.
struct AdInfo {
    std::string adUnitId;
    std::string format;   ///< "REWARDED", "INTER", "BANNER", "MREC"
    std::string network;  ///< the network that filled the ad
    std::string placement;
    double revenue = 0.0;  ///< US dollars
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

using UnitSignal = Signal<const std::string&, const AdInfo&>;
using UnitErrorSignal = Signal<const std::string&, const ErrorInfo&>;

/// The events of one full-screen format, for every ad unit of it.
struct FullScreenEvents {
    UnitSignal loaded;
    UnitErrorSignal loadFailed;
    UnitSignal displayed;
    Signal<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    UnitSignal clicked;
    UnitSignal hidden;
    UnitSignal revenuePaid;
};

struct RewardedEvents : FullScreenEvents {
    /// Once per show, and only when the ad ran to its end, before `hidden`.
    Signal<const std::string&, const Reward&, const AdInfo&> rewardReceived;
};

/// The events of banners or medium rectangles.
struct InlineEvents {
    UnitSignal loaded;
    UnitErrorSignal loadFailed;
    UnitSignal clicked;
    UnitSignal expanded;
    UnitSignal collapsed;
    UnitSignal revenuePaid;
};

/// The mediation SDK: one key, ad units of four formats addressed by their ids. Main thread only;
/// every event is delivered on the main thread, during a later frame than the call that caused it.
class Mediation {
public:
    virtual ~Mediation() = default;

    /// Raised some time after `initialize`, once the SDK has started (again for each later call).
    Signal<const SdkConfiguration&> initialized;
    RewardedEvents rewarded;
    FullScreenEvents interstitial;
    InlineEvents banner;
    InlineEvents mrec;

    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;

    virtual void loadRewardedAd(const std::string& adUnitId) = 0;
    /// True only while a loaded ad waits to be shown.
    virtual bool isRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void showRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void showInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    /// Creating a banner or MREC starts loading it; it shows once shown and loaded.
    virtual void createBanner(const std::string& adUnitId, ScreenPosition position) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;

    virtual void createMRec(const std::string& adUnitId, ScreenPosition position) = 0;
    virtual void showMRec(const std::string& adUnitId) = 0;
    virtual void hideMRec(const std::string& adUnitId) = 0;
};

}  // namespace sdk::mediation
