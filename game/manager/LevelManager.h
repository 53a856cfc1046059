#pragma once
#include "game/saved/MapPlay.h"
#include "kit/base/SingletonGame.h"

/// The map's manager: its monsters, its difficulty level and its energy items.
class LevelManager : public Brasko::SingletonGame<LevelManager> {
public:
    NR_COMPONENT(LevelManager);

    /// The current difficulty level.
    ::MapPlay MapPlay;

    /// The number of monsters found when the level started.
    int GetNumberEnemy() const;
    /// Shows every placed energy item.
    void StartShowEnergy();
    /// Sets every monster on the player.
    void EnemyChase();
};
