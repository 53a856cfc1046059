#pragma once
#include <memory>

#include "sdk/adnetwork/AdNetwork.h"
#include "sdk/core/Runtime.h"

namespace sdk::adnetwork {

/// The ad network SDK working offline: loads answered by the runtime's answers, ads shown by its
/// presenter. App-open ads may be shown for 4 hours after loading, interstitials for 1 hour.
class LocalAdNetwork : public AdNetwork {
public:
    explicit LocalAdNetwork(std::shared_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

    void initialize(std::function<void(const InitializationStatus&)> completion) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       LoadCallback completion) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            LoadCallback completion) override;
    AppStateNotifier& appState() override { return appState_; }
    void executeInUpdate(std::function<void()> step) override { runtime_->executor().post(std::move(step)); }

    bool isInitialized() const { return initialized_; }

private:
    void load(AdFormat format, const std::string& adUnitId, LoadCallback completion);

    std::shared_ptr<Runtime> runtime_;
    AppStateNotifier appState_;
    bool initialized_ = false;
    uint64_t responses_ = 0;
    Lifetime lifetime_;
};

}  // namespace sdk::adnetwork
