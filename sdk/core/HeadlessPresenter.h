#pragma once
#include <map>
#include <string>

#include "sdk/core/AdPresenter.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Signal.h"

namespace sdk {

/// Shows nothing: full-screen ads close after their run time (or earlier when told to), inline
/// ads are only remembered, and the consent form is answered after a pause.
class HeadlessPresenter : public AdPresenter {
public:
    explicit HeadlessPresenter(Scheduler& scheduler) : scheduler_(scheduler) {}
    void showFullScreen(const FullScreenRequest& request, std::function<void(bool)> closed,
                        std::function<void()> clicked) override;
    bool fullScreenShowing() const override { return showing_; }
    void showInline(const InlineRequest& request) override;
    void hideInline(const std::string& unitId) override;
    void showConsentForm(ConsentChoice headlessChoice, double headlessSeconds,
                         std::function<void(ConsentChoice)> chosen) override;

    /// Inline ads on screen now, by unit id.
    const std::map<std::string, InlineRequest>& inlineShown() const { return inline_; }
    int fullScreenCount() const { return fullScreenCount_; }

private:
    Scheduler& scheduler_;
    std::map<std::string, InlineRequest> inline_;
    Lifetime lifetime_;
    bool showing_ = false;
    int fullScreenCount_ = 0;
};

}  // namespace sdk
