/*
 * Computes the rectangles of inline ads and consent buttons, used both for drawing and for testing
 * taps. A banner at the bottom centre, for example, gets x = (1920 - 728) / 2 = 596 and y = 1080 -
 * 90 = 990.
 */
#include "sdk/overlay/OverlayLayout.h"

namespace sdk::overlay {

Rect OverlayLayout::inlineRect(AdFormat format, ScreenPosition position) {
    const float w = format == AdFormat::MRec ? 300.0f : 728.0f;
    const float h = format == AdFormat::MRec ? 250.0f : 90.0f;
    switch (position) {
        case ScreenPosition::TopCenter:
            return {(kWidth - w) / 2, 0, w, h};
        case ScreenPosition::BottomCenter:
            return {(kWidth - w) / 2, kHeight - h, w, h};
        case ScreenPosition::CenterLeft:
            return {0, (kHeight - h) / 2, w, h};
        case ScreenPosition::Centered:
            return {(kWidth - w) / 2, (kHeight - h) / 2, w, h};
    }
    return {0, 0, w, h};
}

Rect OverlayLayout::consentButton(ConsentChoice choice) {
    const Rect panel = consentPanel();
    // The panel starts at (440, 240), so both buttons sit at y = 682, with Consent at x = 992 and
    // the refusal at x = 488.
    const float w = 440, h = 110, y = panel.y + panel.h - h - 48;
    return choice == ConsentChoice::Consent ? Rect{panel.x + panel.w - w - 48, y, w, h}
                                            : Rect{panel.x + 48, y, w, h};
}

}  // namespace sdk::overlay
