#pragma once

/// Three on/off switches kept as integers in the settings store, where exactly 1 means on.
class GameSave {
public:
    static constexpr const char* BloodKey = "setting_blood";
    static constexpr const char* SlowMotionKey = "setting_slow_motion";
    static constexpr const char* RatingKey = "rating";

    static void BloodOn();
    static void BloodOff();
    static void SlowMotionOn();
    static void SlowMotionOff();
    /// The player has rated the game.
    static void Rate();
    static bool IsBloodOn();
    static bool IsSlowMotion();
    static bool IsRate();
};
