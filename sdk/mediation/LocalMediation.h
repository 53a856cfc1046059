#pragma once
#include <map>
#include <string>

#include "sdk/core/Runtime.h"
#include "sdk/mediation/Mediation.h"

namespace sdk::mediation {

/// The mediation SDK working offline: loads are answered by the runtime's answers after their
/// latency, shown ads go to the runtime's presenter, and every impression reports its revenue.
class LocalMediation : public Mediation {
public:
    enum class UnitState { Idle, Loading, Ready, Showing };

    explicit LocalMediation(Runtime& runtime) : runtime_(runtime) {}

    void setSdkKey(const std::string& key) override { key_ = key; }
    void initialize() override;
    bool isInitialized() const override { return initialized_; }

    void loadRewardedAd(const std::string& adUnitId) override;
    bool isRewardedAdReady(const std::string& adUnitId) const override;
    void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;

    void loadInterstitial(const std::string& adUnitId) override;
    bool isInterstitialReady(const std::string& adUnitId) const override;
    void showInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;

    void createBanner(const std::string& adUnitId, ScreenPosition position) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;

    void createMRec(const std::string& adUnitId, ScreenPosition position) override;
    void showMRec(const std::string& adUnitId) override;
    void hideMRec(const std::string& adUnitId) override;

    /// What a full-screen unit is doing (Idle for a unit never loaded).
    UnitState unitState(const std::string& adUnitId) const;
    /// How many loads were started for a unit of any format.
    int loadsStarted(const std::string& adUnitId) const;
    /// How many times a load was asked for a unit, including the ones ignored while it loads.
    int loadCalls(const std::string& adUnitId) const;
    /// Whether a banner or MREC unit is on screen.
    bool inlineVisible(const std::string& adUnitId) const;

    /// A well-formed key: 86 letters, digits, '-' or '_'.
    static bool isWellFormedKey(const std::string& key);

private:
    struct FullScreenUnit {
        UnitState state = UnitState::Idle;
        AdInfo info;
        uint64_t generation = 0;
        int loads = 0;
    };
    struct InlineUnit {
        AdFormat format = AdFormat::Banner;
        ScreenPosition position = ScreenPosition::BottomCenter;
        Color background;
        bool visible = false;
        bool loading = false;
        bool loaded = false;
        bool paid = false;
        AdInfo info;
        Creative creative;
        uint64_t generation = 0;
        int loads = 0;
        Scheduler::TimerId refresh = 0;
    };
    using Units = std::map<std::string, FullScreenUnit>;

    void loadFullScreen(AdFormat format, const std::string& adUnitId);
    void showFullScreen(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void createInline(AdFormat format, const std::string& adUnitId, ScreenPosition position);
    void loadInline(const std::string& adUnitId);
    void setInlineVisible(AdFormat format, const std::string& adUnitId, bool visible);
    void present(const std::string& adUnitId);
    AdInfo makeInfo(AdFormat format, const std::string& adUnitId);
    Units& units(AdFormat format) { return format == AdFormat::Rewarded ? rewardedUnits_ : interUnits_; }
    FullScreenEvents& events(AdFormat format) {
        return format == AdFormat::Rewarded ? static_cast<FullScreenEvents&>(rewarded) : interstitial;
    }
    InlineEvents& inlineEvents(AdFormat format) { return format == AdFormat::Banner ? banner : mrec; }
    bool startedOrWarn(const char* what, const std::string& adUnitId) const;

    Runtime& runtime_;
    std::string key_;
    bool starting_ = false;
    bool initialized_ = false;
    bool fullScreenBusy_ = false;
    Units rewardedUnits_;
    Units interUnits_;
    std::map<std::string, InlineUnit> inline_;
    std::map<std::string, int> loadCalls_;
    Lifetime lifetime_;
};

}  // namespace sdk::mediation
