/*
 * Answers start-up and load requests from the runtime's answers and delivers each completion after
 * the answer's latency. The answer is drawn during the call itself, so the order of calls, not of
 * deliveries, decides which request gets which outcome.
 */
#include "sdk/adnetwork/LocalAdNetwork.h"

#include <fmt/format.h>

#include "sdk/adnetwork/LocalFullScreenAd.h"

namespace sdk::adnetwork {

void LocalAdNetwork::initialize(std::function<void(const InitializationStatus&)> completion) {
    const Answer a = runtime_->answers().next(Request::AdNetworkStart);
    if (a.outcome != Outcome::Ok) return;  // a start that fails never completes
    runtime_->deliverAfter(a.latency, lifetime_.guard([this, completion = std::move(completion)] {
        // Set before the completion runs, so `isInitialized` is already true inside it.
        initialized_ = true;
        InitializationStatus status;
        status.adapters["local"] = {true, "ready"};
        if (completion) completion(status);
    }));
}

void LocalAdNetwork::loadAppOpenAd(const std::string& id, const AdRequest&, LoadCallback completion) {
    load(AdFormat::AppOpen, id, std::move(completion));
}

void LocalAdNetwork::loadInterstitialAd(const std::string& id, const AdRequest&, LoadCallback completion) {
    load(AdFormat::Interstitial, id, std::move(completion));
}

void LocalAdNetwork::load(AdFormat format, const std::string& id, LoadCallback completion) {
    const Answer a =
        runtime_->answers().next(format == AdFormat::AppOpen ? Request::AppOpenLoad : Request::BackfillLoad);
    // The answer has been drawn by now, even for a load without a completion.
    if (a.outcome == Outcome::Never || !completion) return;
    // Numbers are given out at the request, also to loads that then fail: after one failed load,
    // the next ad is "local-000002".
    const uint64_t response = ++responses_;
    runtime_->deliverAfter(a.latency, lifetime_.guard([this, format, id, response, outcome = a.outcome,
                                                       completion = std::move(completion)] {
        switch (outcome) {
            case Outcome::Ok: {
                using namespace std::chrono_literals;
                // The showing time starts at delivery, because the clock is read inside this step
                // and not at the request.
                const auto lifetime =
                    format == AdFormat::AppOpen ? std::chrono::hours(4) : std::chrono::hours(1);
                auto ad = std::make_shared<LocalFullScreenAd>(runtime_, format, id,
                                                              fmt::format("local-{:06}", response),
                                                              "House Ads", runtime_->wallNow() + lifetime);
                completion(ad, std::nullopt);
                break;
            }
            case Outcome::Empty:
                // Neither an ad nor an error: completions must check both and not infer one from
                // the other.
                completion(nullptr, std::nullopt);
                break;
            case Outcome::Fail:
                completion(nullptr, LoadAdError{0, "Internal error: the ad server could not be reached"});
                break;
            // Outcomes without a case of their own, such as `Early`, are reported as no fill.
            default:
                completion(nullptr, LoadAdError{3, "No fill"});
                break;
        }
    }));
}

}  // namespace sdk::adnetwork
