/*
 * Works out whether ads may be requested, from the device's region and the user's stored choice.
 * An update has to come first: it sets status_, and the form step acts on that status. A choice
 * made in the form is stored and moves status_ to Obtained. Completions are delivered through the
 * runtime, and an outcome of Never leaves them uncalled.
 */
#include "sdk/consent/LocalConsent.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sdk::consent {
namespace {
constexpr const char* kChoiceKey = "consent.choice";
}

LocalConsent::LocalConsent(Runtime& runtime) : runtime_(runtime) {}

void LocalConsent::loadChoice() const {
    if (choiceLoaded_) return;
    // Set before the read, so a missing database or a failed query is not tried again; the choice
    // then counts as not made.
    choiceLoaded_ = true;
    Database* db = runtime_.database().valueOr(nullptr);
    if (!db) return;
    auto rows = db->query("SELECT value FROM sdk_state WHERE key = ?1", {std::string(kChoiceKey)});
    if (!rows || rows.value().empty()) return;
    const auto& v = std::get<std::string>(rows.value().front().front());
    // Any other stored text leaves choice_ empty, as if the user had not chosen.
    if (v == "consent") choice_ = ConsentChoice::Consent;
    if (v == "decline") choice_ = ConsentChoice::DoNotConsent;
}

void LocalConsent::storeChoice(std::optional<ConsentChoice> choice) {
    // Marks the cache as current, so that a later loadChoice cannot overwrite this choice with the
    // stored one.
    choiceLoaded_ = true;
    choice_ = choice;
    Database* db = runtime_.database().valueOr(nullptr);
    if (!db) return;  // the choice then lasts for this run only
    engine::Status s;
    if (choice)
        s = db->execute("INSERT OR REPLACE INTO sdk_state (key, value) VALUES (?1, ?2)",
                        {std::string(kChoiceKey),
                         std::string(*choice == ConsentChoice::Consent ? "consent" : "decline")});
    else
        s = db->execute("DELETE FROM sdk_state WHERE key = ?1", {std::string(kChoiceKey)});
    if (!s) engine::log::warn("[LocalConsent] the consent choice was not stored: {}", s.error());
}

void LocalConsent::update(const RequestParameters& parameters, Completion completion) {
    const Answer a = runtime_.answers().next(Request::ConsentUpdate);
    if (a.outcome == Outcome::Never) return;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this, parameters, outcome = a.outcome,
                                                      completion = std::move(completion)] {
        // A failed update leaves status_ and inEea_ as they were, so an earlier result stays in
        // force.
        if (outcome != Outcome::Ok) {
            if (completion)
                completion(FormError{2, "Consent information could not be updated: no connection"});
            return;
        }
        const auto& cfg = runtime_.config();
        bool eea = cfg.geography == "eea";
        if (const auto& debug = parameters.debugSettings;
            debug && debug->geography != DebugGeography::Disabled) {
            const auto& ids = debug->testDeviceHashedIds;
            // An empty device id never matches, even if the list holds an empty string.
            const bool testDevice =
                !cfg.deviceId.empty() && std::find(ids.begin(), ids.end(), cfg.deviceId) != ids.end();
            // With debug geography EEA and a configured geography other than "eea", a listed
            // device gets true, while an unlisted one keeps false.
            if (testDevice) eea = debug->geography == DebugGeography::EEA;
        }
        inEea_ = eea;
        // Must come before status_ is worked out. canRequestAds reads choice_ directly and relies
        // on this load too.
        loadChoice();
        // Obtained means only that a choice exists; a stored "decline" gives it as well.
        status_ = !eea      ? ConsentStatus::NotRequired
                  : choice_ ? ConsentStatus::Obtained
                            : ConsentStatus::Required;
        if (completion) completion(std::nullopt);
    }));
}

void LocalConsent::loadAndShowConsentFormIfRequired(Completion completion) {
    // Even results known at once go through deliver. The inner lambda copies completion and error
    // because it can outlive this call.
    auto finish = [this, completion = std::move(completion)](std::optional<FormError> error) {
        runtime_.deliver(lifetime_.guard([completion, error] {
            if (completion) completion(error);
        }));
    };
    if (status_ == ConsentStatus::Unknown)
        return finish(FormError{1, "Consent information must be updated before a form can be shown"});
    if (status_ != ConsentStatus::Required) return finish(std::nullopt);
    // status_ stays Required while the form is up, so only this flag stops a second form.
    if (formShowing_) return finish(FormError{3, "A consent form is already on screen"});

    const Answer a = runtime_.answers().next(Request::ConsentForm);
    if (a.outcome == Outcome::Never) return;
    if (a.outcome == Outcome::Fail) {
        // formShowing_ is still false here, so the form can be requested again after a failed
        // load.
        runtime_.deliverAfter(a.latency, lifetime_.guard([completion = finish]() mutable {
            completion(FormError{4, "The consent form could not be loaded"});
        }));
        return;
    }
    formShowing_ = true;
    // Early stands for a user who declines; the outcomes left besides it count as consent.
    const auto headless = a.outcome == Outcome::Early ? ConsentChoice::DoNotConsent : ConsentChoice::Consent;
    runtime_.presenter().showConsentForm(headless, a.latency,
                                         lifetime_.guard([this, finish](ConsentChoice chosen) mutable {
                                             formShowing_ = false;
                                             storeChoice(chosen);
                                             // Choice and status are updated before finish, so the
                                             // completion already sees the new answer from
                                             // canRequestAds.
                                             status_ = ConsentStatus::Obtained;
                                             finish(std::nullopt);
                                         }));
}

bool LocalConsent::canRequestAds() const {
    if (status_ == ConsentStatus::NotRequired) return true;
    return status_ == ConsentStatus::Obtained && choice_ == ConsentChoice::Consent;
}

void LocalConsent::reset() {
    storeChoice(std::nullopt);
    // Back to Unknown: ads are refused and the form gives an error until the next update.
    status_ = ConsentStatus::Unknown;
}

}  // namespace sdk::consent
