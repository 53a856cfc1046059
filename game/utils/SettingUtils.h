#pragma once
#include <string_view>

#include "kit/utils/CallbackList.h"

/// The player's look and caption preferences, kept in the settings store of the current world
/// beside the sound switches. A missing or unreadable value reads as the default.
class SettingUtils {
public:
    static constexpr std::string_view kLookSensitivityKey = "look_sensitivity";
    static constexpr std::string_view kInvertYKey = "invert_y";
    static constexpr std::string_view kCaptionsKey = "captions";
    static constexpr std::string_view kLeftHandedKey = "left_handed";
    static constexpr std::string_view kBrightnessKey = "brightness";
    static constexpr std::string_view kMasterVolumeKey = "master_volume";
    static constexpr std::string_view kGraphicsQualityKey = "graphics_quality";

    /// The look sensitivity in percent of the character's own, in steps of kSensitivityStep.
    static constexpr int kSensitivityMin = 25;
    static constexpr int kSensitivityMax = 300;
    static constexpr int kSensitivityDefault = 100;
    static constexpr int kSensitivityStep = 5;

    /// The stored percentage, clamped to the range; the default when none is stored.
    static int LookSensitivityPercent();
    /// The same as a factor (1 for 100 %).
    static float LookSensitivity();
    /// Stores the percentage rounded to a step and clamped to the range.
    static void SetLookSensitivityPercent(int percent);

    /// Up and down of the look swapped; off unless stored as 1.
    static bool IsInvertY();
    static void SetInvertY(bool on);
    /// Captions of the danger cues; off unless stored as 1.
    static bool IsCaptionsOn();
    static void SetCaptions(bool on);

    /// The HUD mirrored: the move stick on the right, attack and boosters on the left; off
    /// unless stored as 1.
    static bool IsLeftHanded();
    static void SetLeftHanded(bool on);

    /// A percentage of the store kept within its row's slider: the stored value clamped to
    /// [min, max], or `fallback` when none (or a text) is stored.
    struct Percent {
        std::string_view key;
        int min, max, fallback, step;
    };
    /// The view's brightness in percent of the normal display curve.
    static constexpr Percent kBrightness{kBrightnessKey, 50, 150, 100, 5};
    /// The master volume in percent, applied as the listener's gain over music and sound alike.
    static constexpr Percent kMasterVolume{kMasterVolumeKey, 0, 100, 100, 5};
    static int GetPercent(const Percent& p);
    /// Stores the percentage rounded to the step and clamped to the range.
    static void SetPercent(const Percent& p, int percent);

    /// High graphics quality (full render scale, every particle) unless stored as 0.
    static bool IsHighQuality();
    static void SetHighQuality(bool high);
    /// The share of the screen's resolution the 3D view is drawn at, and of particles emitted.
    static float RenderScale();
    static float ParticleDensity();

    /// A switch of the store: on exactly when stored as 1.
    static bool IsOn(std::string_view key);
    /// Stored as the integer 0 (a switch that starts on was turned off).
    static bool IsOff(std::string_view key);
    static void SetOn(std::string_view key, bool on);

    /// Called after any of these settings changes (the character takes the new look at once).
    static inline Brasko::CallbackList<> SettingCallback;
};
