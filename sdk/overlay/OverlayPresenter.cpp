/*
 * Holds what is on screen and routes each tap to the topmost overlay: consent dialog, then
 * full-screen ad, then inline ads. Callbacks run directly inside tap or choose.
 */
#include "sdk/overlay/OverlayPresenter.h"

namespace sdk::overlay {

void OverlayPresenter::showFullScreen(const FullScreenRequest& request, std::function<void(bool)> closed,
                                      std::function<void()> clicked) {
    fullScreen_ = std::make_unique<FullScreenOverlay>(request, std::move(closed), std::move(clicked));
}

void OverlayPresenter::showConsentForm(ConsentChoice, double, std::function<void(ConsentChoice)> chosen) {
    // The headless choice and delay are ignored here: the form waits for the player.
    consent_ = std::make_unique<std::function<void(ConsentChoice)>>(std::move(chosen));
}

void OverlayPresenter::advance(double realSeconds) {
    // A closed ad is released on the next advance; until then fullScreenShowing already reports
    // false.
    if (fullScreen_ && fullScreen_->closed()) fullScreen_.reset();
    if (fullScreen_) fullScreen_->advance(realSeconds);
}

void OverlayPresenter::choose(ConsentChoice choice) {
    if (!consent_) return;
    // If the handler opens another form, that one lands in an empty consent_ and stays open.
    auto chosen = std::move(consent_);  // closed before the answer goes out
    if (*chosen) (*chosen)(choice);
}

bool OverlayPresenter::tap(float x, float y) {
    if (consent_) {
        for (ConsentChoice c : {ConsentChoice::Consent, ConsentChoice::DoNotConsent})
            if (OverlayLayout::consentButton(c).contains(x, y)) choose(c);
        return true;  // the dialog takes every tap while it is open
    }
    if (fullScreenShowing()) {
        // A tap in this corner before the button shows is refused, and does not count as a click
        // on the ad.
        if (OverlayLayout::closeButton().contains(x, y)) {
            fullScreen_->pressClose();
        } else {
            fullScreen_->pressBody();
        }
        return true;
    }
    for (const auto& [unit, ad] : inline_)
        if (OverlayLayout::inlineRect(ad.format, ad.position).contains(x, y)) return true;
    return false;
}

}  // namespace sdk::overlay
