/*
 * Takes one full-screen ad from a show request to its events, with the outcome coming from the
 * runtime's answers and the display from its presenter. `show` checks the ad's state, draws an
 * answer and schedules the opening, which hands the presenter its callbacks and then raises
 * opened, impression and paid in that order. The runtime is held weakly, so each step locks it
 * again and stops if it is gone.
 */
#include "sdk/adnetwork/LocalFullScreenAd.h"

#include <fmt/format.h>

namespace sdk::adnetwork {

LocalFullScreenAd::LocalFullScreenAd(std::weak_ptr<Runtime> runtime, AdFormat format, std::string adUnitId,
                                     std::string responseId, std::string network,
                                     std::chrono::system_clock::time_point expiresAt)
    : runtime_(std::move(runtime)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      responseId_(std::move(responseId)),
      network_(std::move(network)),
      expiresAt_(expiresAt) {}

bool LocalFullScreenAd::canShowAd() const {
    auto rt = runtime_.lock();
    // The expiry moment itself is already too late, in agreement with the `>=` test in `show`.
    return rt && !shown_ && !destroyed_ && rt->wallNow() < expiresAt_;
}

std::string LocalFullScreenAd::responseInfo() const {
    return fmt::format("Response ID: {}, Network: {}, Format: {}", responseId_, network_,
                       formatLabel(format_));
}

template <typename Fn>
void LocalFullScreenAd::deliver(Runtime& runtime, double after, Fn fn) {
    // the ad stays alive until its event is raised, even if its owner lets go of it meanwhile
    runtime.deliverAfter(after, [self = shared_from_this(), fn = std::move(fn)]() mutable {
        // Tested at delivery, not when scheduled, so an ad destroyed in between raises nothing.
        if (!self->destroyed_) fn(*self);
    });
}

void LocalFullScreenAd::show() {
    auto rt = runtime_.lock();
    if (!rt || destroyed_) return;
    auto fail = [this, &rt](AdError error) {
        deliver(*rt, 0.0, [error](LocalFullScreenAd& ad) { ad.failedToOpen.emit(error); });
    };
    // These three refusals neither draw an answer nor set `shown_`, so an ad turned away because
    // another is showing can be tried again.
    if (shown_) return fail({1, "The ad has already been shown"});
    if (rt->wallNow() >= expiresAt_) return fail({2, "The ad has expired"});
    if (rt->presenter().fullScreenShowing()) return fail({3, "Another full-screen ad is already showing"});

    const Answer a =
        rt->answers().next(format_ == AdFormat::AppOpen ? Request::AppOpenShow : Request::BackfillShow);
    if (a.outcome == Outcome::Never) return;
    if (a.outcome == Outcome::Fail) {
        deliver(*rt, a.latency, [](LocalFullScreenAd& ad) {
            ad.failedToOpen.emit(AdError{4, "The ad failed to open full screen"});
        });
        return;
    }
    // Set when the opening is scheduled, so a second `show` during the latency is refused with
    // code 1.
    shown_ = true;
    const bool early = a.outcome == Outcome::Early;
    deliver(*rt, a.latency, [early](LocalFullScreenAd& ad) {
        auto rt = ad.runtime_.lock();
        if (!rt) return;
        FullScreenRequest request;
        request.format = ad.format_;
        request.creative = rt->makeCreative();
        request.runSeconds =
            ad.format_ == AdFormat::AppOpen ? rt->config().appOpenSeconds : rt->config().interstitialSeconds;
        request.closeButtonSeconds = rt->config().closeButtonSeconds;
        request.headlessClosesEarly = early;
        std::weak_ptr<LocalFullScreenAd> weak = ad.shared_from_this();
        // The flag is shared by all copies of the close callback, so closed is raised at most once
        // however often the presenter calls it.
        auto once = std::make_shared<bool>(false);
        rt->presenter().showFullScreen(
            request,
            [once, self = ad.shared_from_this()](bool) {
                if (*once) return;
                *once = true;
                if (auto r = self->runtime_.lock())
                    self->deliver(*r, 0.0, [](LocalFullScreenAd& a) { a.closed.emit(); });
            },
            [weak] {
                auto self = weak.lock();
                auto r = self ? self->runtime_.lock() : nullptr;
                if (r) self->deliver(*r, 0.0, [](LocalFullScreenAd& a) { a.clicked.emit(); });
            });
        // In millionths of the currency unit: 7300 is 0.0073 USD.
        const int64_t micros = ad.format_ == AdFormat::AppOpen ? 7300 : 5100;
        ad.opened.emit();
        // A handler may destroy the ad during an event, so the flag is read again before the next
        // one.
        if (ad.destroyed_) return;
        ad.impressionRecorded.emit();
        if (ad.destroyed_) return;
        ad.paid.emit(AdValue{micros, "USD"});
    });
}

}  // namespace sdk::adnetwork
