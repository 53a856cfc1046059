#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/AdPresenter.h"
#include "sdk/overlay/FullScreenOverlay.h"
#include "sdk/overlay/OverlayLayout.h"

namespace sdk::overlay {

/// What the stand-ins put in front of the player in the window, as a model the window's view
/// draws each frame and feeds the player's taps into (reference pixels): one full-screen ad at a
/// time, the banner and medium rectangle, and the consent dialog with its two choices, which sits
/// above everything while it is open.
class OverlayPresenter : public AdPresenter {
public:
    void showFullScreen(const FullScreenRequest& request, std::function<void(bool)> closed,
                        std::function<void()> clicked) override;
    bool fullScreenShowing() const override { return fullScreen_ && !fullScreen_->closed(); }
    void showInline(const InlineRequest& request) override { inline_[request.unitId] = request; }
    void hideInline(const std::string& unitId) override { inline_.erase(unitId); }
    void showConsentForm(ConsentChoice headlessChoice, double headlessSeconds,
                         std::function<void(ConsentChoice)> chosen) override;
    void advance(double realSeconds) override;

    /// A tap of the player; true when an overlay took it.
    bool tap(float x, float y);
    void choose(ConsentChoice choice);

    const FullScreenOverlay* fullScreen() const { return fullScreenShowing() ? fullScreen_.get() : nullptr; }
    const std::map<std::string, InlineRequest>& inlineAds() const { return inline_; }
    bool consentOpen() const { return consent_ != nullptr; }

private:
    std::unique_ptr<FullScreenOverlay> fullScreen_;
    std::map<std::string, InlineRequest> inline_;
    std::unique_ptr<std::function<void(ConsentChoice)>> consent_;
};

}  // namespace sdk::overlay
