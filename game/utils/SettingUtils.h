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

    /// A switch of the store: on exactly when stored as 1.
    static bool IsOn(std::string_view key);
    static void SetOn(std::string_view key, bool on);

    /// Called after any of these settings changes (the character takes the new look at once).
    static inline Brasko::CallbackList<> SettingCallback;
};
