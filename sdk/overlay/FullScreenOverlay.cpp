/*
 * Keeps the clock of one full-screen ad: advance adds real seconds, and the close button, progress
 * and status text all follow from that total. A press on the visible close button ends the ad for
 * good and reports whether it had run to its end. After that, time, presses and taps change
 * nothing.
 */
#include "sdk/overlay/FullScreenOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sdk::overlay {

FullScreenOverlay::FullScreenOverlay(FullScreenRequest request, std::function<void(bool)> closed,
                                     std::function<void()> clicked)
    : request_(std::move(request)), onClosed_(std::move(closed)), onClicked_(std::move(clicked)) {}

void FullScreenOverlay::advance(double realSeconds) {
    if (!closed_) elapsed_ += std::max(0.0, realSeconds);
}

bool FullScreenOverlay::closeButtonVisible() const {
    return !closed_ && elapsed_ >= request_.closeButtonSeconds;
}

float FullScreenOverlay::progress() const {
    // An ad without a run time counts as complete, which also avoids dividing by zero.
    if (request_.runSeconds <= 0.0) return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / request_.runSeconds, 0.0, 1.0));
}

std::string FullScreenOverlay::statusText() const {
    if (request_.format == AdFormat::Rewarded) {
        if (ranToEnd()) return "Reward earned";
        // Rounded up, so 4.2 s left reads 5.
        return fmt::format("Reward in {} s", static_cast<int>(std::ceil(request_.runSeconds - elapsed_)));
    }
    if (closeButtonVisible()) return "";
    return fmt::format("Close in {}", static_cast<int>(std::ceil(request_.closeButtonSeconds - elapsed_)));
}

bool FullScreenOverlay::pressClose() {
    if (!closeButtonVisible()) return false;
    // Set before the callback, so a press made from inside it is refused.
    closed_ = true;
    if (onClosed_) onClosed_(ranToEnd());
    return true;
}

void FullScreenOverlay::pressBody() {
    if (!closed_ && onClicked_) onClicked_();
}

}  // namespace sdk::overlay
