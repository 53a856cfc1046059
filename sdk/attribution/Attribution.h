#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace sdk::attribution {

/// Text entries in the order they were given.
using Entries = std::vector<std::pair<std::string, std::string>>;

enum class AdRevenueType { Rewarded, Interstitial, Banner, MRec, AppOpen };

/// The mediation SDK an ad-revenue report comes through.
enum class MediationNetwork { Custom, LocalMediation };
std::string_view mediationNetworkName(MediationNetwork network);

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currency;
    double revenue = 0.0;
};

/// What the attribution SDK may tell the app about its install; empty handlers are fine.
struct Listener {
    std::function<void(const Entries&)> conversionData;
    std::function<void(const std::string&)> conversionFailed;
};

/// The attribution SDK with its ad-revenue add-on. Main thread only.
class Attribution {
public:
    virtual ~Attribution() = default;

    virtual void startAdRevenue(const std::vector<AdRevenueType>& types) = 0;
    virtual void init(const std::string& devKey, const std::string& appId, Listener listener) = 0;
    virtual void start() = 0;
    virtual engine::Status sendEvent(std::string_view name, const Entries& values) = 0;
    virtual engine::Status logAdRevenue(const AdRevenueData& data, const Entries& additional) = 0;
};

}  // namespace sdk::attribution
