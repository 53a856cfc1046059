#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "sdk/adnetwork/AdNetwork.h"
#include "sdk/core/AdPresenter.h"
#include "sdk/core/Runtime.h"

namespace sdk::adnetwork {

/// A full-screen ad loaded by the local ad network. It can be shown once, until it expires.
class LocalFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    LocalFullScreenAd(std::weak_ptr<Runtime> runtime, AdFormat format, std::string adUnitId,
                      std::string responseId, std::string network,
                      std::chrono::system_clock::time_point expiresAt);

    bool canShowAd() const override;
    void show() override;
    void destroy() override { destroyed_ = true; }
    std::string responseInfo() const override;

    bool destroyed() const { return destroyed_; }
    AdFormat format() const { return format_; }

private:
    /// Raises one of the ad's events on the main thread, unless the ad is destroyed by then.
    template <typename Fn>
    void deliver(Runtime& runtime, double after, Fn fn);

    std::weak_ptr<Runtime> runtime_;
    AdFormat format_;
    std::string adUnitId_;
    std::string responseId_;
    std::string network_;
    std::chrono::system_clock::time_point expiresAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace sdk::adnetwork
