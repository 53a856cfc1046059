#pragma once
#include "kit/base/SingletonGame.h"

/// The handle on the first-person player.
class P_Controller : public Brasko::SingletonGame<P_Controller> {
public:
    NR_COMPONENT(P_Controller);

    /// Alive again where the player fell, with a grace period; the monsters halt for a while.
    void Reborn();
};
