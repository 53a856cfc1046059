#pragma once
#include "sdk/core/AdPresenter.h"

namespace sdk::overlay {

/// A rectangle in reference pixels (1920 x 1080, origin at the top left).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// Where the overlays sit on the reference screen.
struct OverlayLayout {
    static constexpr float kWidth = 1920.0f;
    static constexpr float kHeight = 1080.0f;

    static Rect screen() { return {0, 0, kWidth, kHeight}; }
    /// The close button of a full-screen ad, in the top right corner.
    static Rect closeButton() { return {kWidth - 32 - 96, 32, 96, 96}; }
    /// A banner (728 x 90) or a medium rectangle (300 x 250) at its position.
    static Rect inlineRect(AdFormat format, ScreenPosition position);
    static Rect consentPanel() { return {kWidth / 2 - 520, kHeight / 2 - 300, 1040, 600}; }
    static Rect consentButton(ConsentChoice choice);
};

}  // namespace sdk::overlay
