#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace sdk {

/// Every kind of request a stand-in answers on its own.
enum class Request {
    MediationStart,
    RewardedLoad,
    InterstitialLoad,
    BannerLoad,
    MRecLoad,
    RewardedShow,
    InterstitialShow,
    AdNetworkStart,
    AppOpenLoad,
    AppOpenShow,
    BackfillLoad,
    BackfillShow,
    ConsentUpdate,
    ConsentForm,
    AnalyticsCheck,
    MessagingToken,
    AttributionEvent,
    SignIn,
};
inline constexpr size_t kRequestCount = static_cast<size_t>(Request::SignIn) + 1;

/// How a request is answered. Each stand-in reads the outcome for its kind of request:
/// loads: Ok = filled, NoFill = no fill, Fail = an error, Empty = neither ad nor error;
/// shows: Ok = watched to the end, Early = closed before the end, Fail = could not be shown;
/// consent form: Ok = the user consents, Early = the user declines, Fail = the form fails;
/// starts, checks and the rest: Ok or Fail. Never = no answer at all.
enum class Outcome { Ok, NoFill, Fail, Early, Empty, Never };

/// The overall behaviour chosen on the command line: fill answers everything; nofill fails every
/// load with no fill; fail lets the SDKs start and loads fill, then fails everything else (shows,
/// consent, the analytics check, attribution events, sign-in); slow fills late; random draws each
/// answer from the seed.
enum class Mode { Fill, NoFill, Fail, Slow, Random };

struct Answer {
    Outcome outcome = Outcome::Ok;
    double latency = 0.0;  ///< seconds of SDK time before the answer arrives
};

std::optional<Mode> parseMode(std::string_view text);
std::string_view modeName(Mode mode);
std::optional<Outcome> parseOutcome(std::string_view text);
std::string_view outcomeName(Outcome outcome);
std::optional<Request> parseRequest(std::string_view text);
std::string_view requestName(Request request);

/// Decides the stand-ins' answers: a scripted answer queued for a kind of request comes first,
/// then a fixed outcome set for that kind, then what the mode gives. Deterministic for a seed.
class Answers {
public:
    explicit Answers(Mode mode = Mode::Fill, uint64_t seed = 1);

    Answer next(Request request);
    void script(Request request, Answer answer);
    void script(Request request, Outcome outcome) {
        script(request, Answer{outcome, defaultLatency(request)});
    }
    void setOutcome(Request request, Outcome outcome);
    void setLatency(Request request, double seconds);
    void clearScripts();

    Mode mode() const { return mode_; }
    double defaultLatency(Request request) const;
    std::mt19937_64& random() { return random_; }
    /// A uniformly drawn number in [lo, hi) from the seeded generator.
    double uniform(double lo, double hi);

private:
    Outcome modeOutcome(Request request);

    Mode mode_;
    std::mt19937_64 random_;
    std::array<std::deque<Answer>, kRequestCount> scripted_;
    std::array<std::optional<Outcome>, kRequestCount> fixed_;
    std::array<std::optional<double>, kRequestCount> latency_;
};

}  // namespace sdk
