#pragma once
#include <memory>
#include <string>

#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/core/Runtime.h"
#include "sdk/core/Signal.h"

namespace sdk::analytics {

/// The analytics SDK working offline: events land in the analytics table of the SDKs' file. Its
/// dependency is that file: when it cannot be opened, the check reports the SDK unavailable.
/// Event names are 1 to 40 letters, digits or underscores, beginning with a letter; parameter
/// names follow the same rule, and there are at most 25 parameters.
class LocalAnalytics : public Analytics {
public:
    explicit LocalAnalytics(Runtime& runtime) : runtime_(runtime) {}

    void checkAndFixDependencies(std::function<void(DependencyStatus)> onMainThread) override;
    void setAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    engine::Status logEvent(std::string_view name) override;
    engine::Status logEvent(std::string_view name, std::string_view parameter, int64_t value) override;
    engine::Status logEvent(std::string_view name, const std::vector<Parameter>& parameters) override;

    bool started() const { return store_ != nullptr; }
    bool collectionEnabled() const { return collectionEnabled_; }

    static bool isValidName(std::string_view name);

private:
    engine::Status store(std::string_view name, const std::string& paramsJson);

    Runtime& runtime_;
    std::unique_ptr<EventStore> store_;
    bool collectionEnabled_ = true;
    Lifetime lifetime_;
};

}  // namespace sdk::analytics
