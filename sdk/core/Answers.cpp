/*
 * Decides how each simulated request turns out and how long its answer takes. next() takes a
 * scripted answer if one is queued, otherwise a fixed outcome, otherwise one that follows from the
 * mode. Scripts, fixed outcomes and latencies are kept per request, in slots found through
 * index(). Random draws share one seeded generator, so an extra draw changes the ones after it.
 */
#include "sdk/core/Answers.h"

#include <utility>

namespace sdk {
namespace {

// The position is the enum value, so the order must follow Request. A surplus name does not
// compile, but a forgotten one leaves an empty name at the end.
constexpr std::array<std::string_view, kRequestCount> kRequestNames = {
    "mediation_start", "rewarded_load",     "interstitial_load", "banner_load",  "mrec_load",
    "rewarded_show",   "interstitial_show", "adnetwork_start",   "appopen_load", "appopen_show",
    "backfill_load",   "backfill_show",     "consent_update",    "consent_form", "analytics_check",
    "messaging_token", "attribution_event", "sign_in",
};

// These two are also read by position, in the order of Outcome and Mode: "early" at index 3 parses
// to the Outcome with value 3.
constexpr std::array<std::string_view, 6> kOutcomeNames = {"ok", "nofill", "fail", "early", "empty", "never"};
constexpr std::array<std::string_view, 5> kModeNames = {"fill", "nofill", "fail", "slow", "random"};

size_t index(Request r) {
    return static_cast<size_t>(r);
}

// Load requests are the ones that NoFill mode turns down. A new load request must be added here,
// or it gets the default latency and outcomes.
bool isLoad(Request r) {
    switch (r) {
        case Request::RewardedLoad:
        case Request::InterstitialLoad:
        case Request::BannerLoad:
        case Request::MRecLoad:
        case Request::AppOpenLoad:
        case Request::BackfillLoad:
            return true;
        default:
            return false;
    }
}

bool isShow(Request r) {
    switch (r) {
        case Request::RewardedShow:
        case Request::InterstitialShow:
        case Request::AppOpenShow:
        case Request::BackfillShow:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<Mode> parseMode(std::string_view text) {
    // The match is exact and case-sensitive: "Fill" gives nullopt.
    for (size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == text) return static_cast<Mode>(i);
    return std::nullopt;
}
std::string_view modeName(Mode mode) {
    return kModeNames[static_cast<size_t>(mode)];
}

std::optional<Outcome> parseOutcome(std::string_view text) {
    for (size_t i = 0; i < kOutcomeNames.size(); ++i)
        if (kOutcomeNames[i] == text) return static_cast<Outcome>(i);
    return std::nullopt;
}
std::string_view outcomeName(Outcome outcome) {
    return kOutcomeNames[static_cast<size_t>(outcome)];
}

std::optional<Request> parseRequest(std::string_view text) {
    for (size_t i = 0; i < kRequestNames.size(); ++i)
        if (kRequestNames[i] == text) return static_cast<Request>(i);
    return std::nullopt;
}
std::string_view requestName(Request request) {
    return kRequestNames[index(request)];
}

Answers::Answers(Mode mode, uint64_t seed) : mode_(mode), random_(seed) {}

void Answers::script(Request request, Answer answer) {
    // Queued answers are used up in order, one for each next() of this request.
    scripted_[index(request)].push_back(answer);
}
void Answers::setOutcome(Request request, Outcome outcome) {
    // Unlike a scripted answer, this one is not used up: it holds for every later call with an
    // empty queue.
    fixed_[index(request)] = outcome;
}
void Answers::setLatency(Request request, double seconds) {
    latency_[index(request)] = seconds;
}
void Answers::clearScripts() {
    // Empties only the queues; fixed outcomes and set latencies stay.
    for (auto& q : scripted_) q.clear();
}

double Answers::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

double Answers::defaultLatency(Request request) const {
    // A set latency wins over the mode, even when it is 0.0, because the test is whether a value
    // is present.
    if (auto set = latency_[index(request)]) return *set;
    const bool slow = mode_ == Mode::Slow;
    if (isLoad(request)) return slow ? 12.0 : 1.0;
    if (isShow(request)) return 0.2;
    switch (request) {
        case Request::MediationStart:
        case Request::AdNetworkStart:
            return slow ? 4.0 : 0.5;
        case Request::ConsentUpdate:
            return slow ? 3.0 : 0.3;
        case Request::ConsentForm:
            return 1.5;  // a headless "user" takes this long to choose
        case Request::AttributionEvent:
            return 0.0;
        default:
            return slow ? 2.0 : 0.3;
    }
}

Outcome Answers::modeOutcome(Request request) {
    switch (mode_) {
        case Mode::Fill:
        // Slow mode changes latencies only, in defaultLatency.
        case Mode::Slow:
            return Outcome::Ok;
        case Mode::NoFill:
            return isLoad(request) ? Outcome::NoFill : Outcome::Ok;
        case Mode::Fail:
            // the SDKs start and loads fill, so that what comes after them (showing) can fail
            if (isLoad(request) || request == Request::MediationStart || request == Request::AdNetworkStart)
                return Outcome::Ok;
            return Outcome::Fail;
        case Mode::Random: {
            const double roll = uniform(0.0, 1.0);
            // The limits are cumulative over a single roll: 0.7 misses 0.6 but is below 0.85, so
            // it gives NoFill. That makes 60% Ok, 25% NoFill and 15% Fail.
            if (isLoad(request))
                return roll < 0.6 ? Outcome::Ok : roll < 0.85 ? Outcome::NoFill : Outcome::Fail;
            if (isShow(request))
                return roll < 0.7 ? Outcome::Ok : roll < 0.85 ? Outcome::Early : Outcome::Fail;
            if (request == Request::ConsentForm)
                return roll < 0.7 ? Outcome::Ok : roll < 0.9 ? Outcome::Early : Outcome::Fail;
            return roll < 0.85 ? Outcome::Ok : Outcome::Fail;
        }
    }
    return Outcome::Ok;
}

Answer Answers::next(Request request) {
    auto& queue = scripted_[index(request)];
    if (!queue.empty()) {
        // Returned whole, with its own latency and without a random draw.
        Answer a = queue.front();
        queue.pop_front();
        return a;
    }
    Answer a;
    // A fixed outcome skips modeOutcome, and so also its draw in Random mode.
    a.outcome = fixed_[index(request)] ? *fixed_[index(request)] : modeOutcome(request);
    a.latency = defaultLatency(request);
    // The default only sets the range here: 1.0 draws from 0.1 to 5.0, and 0.0 from 0.1 to 3.0. A
    // latency set by hand is kept exactly.
    if (mode_ == Mode::Random && !latency_[index(request)]) a.latency = uniform(0.1, 2.0 * a.latency + 3.0);
    return a;
}

}  // namespace sdk
