#pragma once
#include <functional>
#include <string>

#include "sdk/core/AdPresenter.h"

namespace sdk::overlay {

/// A full-screen ad on screen in the window, as the player meets it: the close button appears
/// after its countdown; a rewarded ad earns its reward only once it has run to its end, and
/// closing it before gives nothing. The ad stays until the player closes it.
class FullScreenOverlay {
public:
    FullScreenOverlay(FullScreenRequest request, std::function<void(bool ranToEnd)> closed,
                      std::function<void()> clicked);

    void advance(double realSeconds);
    /// The close button was pressed: closes the ad if the button is showing.
    bool pressClose();
    /// The ad itself was tapped.
    void pressBody();

    const FullScreenRequest& request() const { return request_; }
    double elapsed() const { return elapsed_; }
    bool closeButtonVisible() const;
    bool ranToEnd() const { return elapsed_ >= request_.runSeconds; }
    /// 0 to 1: how far a rewarded ad has run.
    float progress() const;
    /// The line under the ad: the countdown to the close button or to the reward.
    std::string statusText() const;
    bool closed() const { return closed_; }

private:
    FullScreenRequest request_;
    std::function<void(bool)> onClosed_;
    std::function<void()> onClicked_;
    double elapsed_ = 0.0;
    bool closed_ = false;
};

}  // namespace sdk::overlay
