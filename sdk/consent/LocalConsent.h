#pragma once
#include <optional>

#include "sdk/consent/Consent.h"
#include "sdk/core/AdPresenter.h"
#include "sdk/core/Runtime.h"
#include "sdk/core/Signal.h"

namespace sdk::consent {

/// The consent SDK working offline. A form is required where this device counts as being in the
/// European Economic Area (its configured geography, or the debug geography on a test device) and
/// the user has not chosen yet. The choice is kept in the SDKs' file; "do not consent" means ads
/// may not be requested. The file is read for it only when the choice is first needed, so that
/// starting the SDK touches no disk.
class LocalConsent : public Consent {
public:
    explicit LocalConsent(Runtime& runtime);

    void update(const RequestParameters& parameters, Completion completion) override;
    void loadAndShowConsentFormIfRequired(Completion completion) override;
    bool canRequestAds() const override;
    ConsentStatus consentStatus() const override { return status_; }
    void reset() override;

    std::optional<ConsentChoice> choice() const {
        loadChoice();
        return choice_;
    }
    /// Whether the last update counted this device as in the European Economic Area.
    bool inEea() const { return inEea_; }

private:
    /// Reads the stored choice, once.
    void loadChoice() const;
    void storeChoice(std::optional<ConsentChoice> choice);

    Runtime& runtime_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    mutable std::optional<ConsentChoice> choice_;
    mutable bool choiceLoaded_ = false;
    bool inEea_ = false;
    bool formShowing_ = false;
    Lifetime lifetime_;
};

}  // namespace sdk::consent
