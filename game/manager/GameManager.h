#pragma once
#include "kit/base/SingletonGame.h"

/// Sets up the run in the game scene and holds its end state.
class GameManager : public Brasko::SingletonGame<GameManager> {
public:
    NR_COMPONENT(GameManager);

    /// True once the run has been won; while it is, the player cannot die.
    bool IsEndGame = false;
};
