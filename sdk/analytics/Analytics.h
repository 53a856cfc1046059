#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace sdk::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view dependencyStatusName(DependencyStatus status);

/// A named text or number parameter of an event.
struct Parameter {
    std::string name;
    std::variant<std::string, double> value;
};

/// The analytics SDK. It starts once its dependency check has found everything available; until
/// then it refuses events. Main thread only.
class Analytics {
public:
    virtual ~Analytics() = default;

    /// Checks (and, where it can, fixes) what the SDK needs; `onMainThread` gets the result.
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> onMainThread) = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual engine::Status logEvent(std::string_view name) = 0;
    virtual engine::Status logEvent(std::string_view name, std::string_view parameter, int64_t value) = 0;
    virtual engine::Status logEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace sdk::analytics
