#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk::consent {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct DebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    /// Hashed ids of the devices on which the debug geography applies.
    std::vector<std::string> testDeviceHashedIds;
};

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<DebugSettings> debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

using Completion = std::function<void(std::optional<FormError> error)>;

/// The consent SDK: updates what is known of the user's consent, shows the consent form when one
/// is required, and says whether ads may be requested. Completions run on the main thread.
class Consent {
public:
    virtual ~Consent() = default;

    virtual void update(const RequestParameters& parameters, Completion completion) = 0;
    /// Completes at once (at the next frame) when no form is required.
    virtual void loadAndShowConsentFormIfRequired(Completion completion) = 0;
    virtual bool canRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    /// Forgets the user's choice (the form is required again where it applies).
    virtual void reset() = 0;
};

}  // namespace sdk::consent
