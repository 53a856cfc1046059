#pragma once

/// What the stand-ins for the level manager and the player controller were asked to do; the
/// number of monsters is what the level manager reports.
struct RunFakes {
    static inline int NumberEnemy = 0;
    static inline int ShowEnergyCalls = 0;
    static inline int EnemyChaseCalls = 0;
    static inline int RebornCalls = 0;

    static void Reset() { NumberEnemy = ShowEnergyCalls = EnemyChaseCalls = RebornCalls = 0; }
};
