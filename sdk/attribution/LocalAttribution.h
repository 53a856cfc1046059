#pragma once
#include <string>
#include <vector>

#include "sdk/attribution/Attribution.h"
#include "sdk/core/Runtime.h"
#include "sdk/core/Signal.h"

namespace sdk::attribution {

struct SentEvent {
    std::string kind;  ///< "event" or "ad_revenue"
    std::string name;
    Entries values;
};

/// The attribution SDK working offline: what it accepts is kept in memory and in the
/// attribution table of the SDKs' file. It refuses events until it has been initialised with a
/// key and started, and ad-revenue reports until the add-on has started.
class LocalAttribution : public Attribution {
public:
    explicit LocalAttribution(Runtime& runtime) : runtime_(runtime) {}

    void startAdRevenue(const std::vector<AdRevenueType>& types) override;
    void init(const std::string& devKey, const std::string& appId, Listener listener) override;
    void start() override;
    engine::Status sendEvent(std::string_view name, const Entries& values) override;
    engine::Status logAdRevenue(const AdRevenueData& data, const Entries& additional) override;

    bool started() const { return started_; }
    bool adRevenueStarted() const { return adRevenueStarted_; }
    const std::vector<SentEvent>& sent() const { return sent_; }

private:
    engine::Status record(SentEvent event);

    Runtime& runtime_;
    std::string devKey_;
    Listener listener_;
    bool initialised_ = false;
    bool started_ = false;
    bool adRevenueStarted_ = false;
    bool tableReady_ = false;
    std::vector<SentEvent> sent_;
    Lifetime lifetime_;
};

}  // namespace sdk::attribution
