/*
 * Imitates a presenter without a screen by turning each full-screen ad or consent form into a
 * scheduler timer that calls back with a preset result.
 */
#include "sdk/core/HeadlessPresenter.h"

#include <algorithm>

namespace sdk {

void HeadlessPresenter::showFullScreen(const FullScreenRequest& request, std::function<void(bool)> closed,
                                       std::function<void()>) {
    showing_ = true;
    ++fullScreenCount_;
    // With the close button at 2 s, a 5 s ad closes early at min(2, 2.5) = 2 s and a 3 s ad at 1.5
    // s, so a late button cannot push an early close past half the run.
    const bool early = request.headlessClosesEarly;
    // closing early happens as soon as the close button is offered
    const double after =
        early ? std::min(request.closeButtonSeconds, request.runSeconds * 0.5) : request.runSeconds;
    scheduler_.after(after, lifetime_.guard([this, early, closed = std::move(closed)] {
        // Cleared first, so closed() already sees no ad showing and can start another.
        showing_ = false;
        closed(!early);
    }));
}

void HeadlessPresenter::showInline(const InlineRequest& request) {
    inline_[request.unitId] = request;
}

void HeadlessPresenter::hideInline(const std::string& unitId) {
    inline_.erase(unitId);
}

void HeadlessPresenter::showConsentForm(ConsentChoice headlessChoice, double headlessSeconds,
                                        std::function<void(ConsentChoice)> chosen) {
    scheduler_.after(headlessSeconds, lifetime_.guard([headlessChoice, chosen = std::move(chosen)] {
        chosen(headlessChoice);
    }));
}

}  // namespace sdk
