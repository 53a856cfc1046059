#pragma once
#include "engine/core/Math.h"

/// The moments of a run that the player feels in the hands: each one vibration of the controller
/// (or the phone) through the sound manager, so the vibration switch governs them all.
class Rumble {
public:
    static constexpr int kGunshotMs = 60;
    static constexpr int kBlastMs = 350;
    static constexpr int kShieldStrikeMs = 200;
    static constexpr int kCaughtMs = 700;
    /// A grenade going off farther than this from the player is not felt.
    static constexpr float kBlastReach = 15.0f;

    static void Gunshot();
    /// A grenade's blast at `position`, felt when it is near the player.
    static void Blast(const engine::Vec3& position);
    static void ShieldStrike();
    static void Caught();

private:
    static void Play(int milliseconds);
};
