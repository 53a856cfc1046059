#pragma once

/// The kit's interface sounds. Each cue asks the loaded sound manager to play one effect at the
/// manager's effect volume, and does nothing without a manager or while effects are off.
class Qx_SoundUtils {
public:
    static void Open();
    static void Close();
    static void ClickButtonLow();
    static void ClickButtonHigh();
    static void ClickButtonPurchase();
};
