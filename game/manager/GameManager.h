#pragma once
#include <string>

#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// Sets up the run in the game scene (the chosen map, the music, the analytics event) and holds
/// its end state.
class GameManager : public Brasko::SingletonGame<GameManager> {
public:
    NR_COMPONENT(GameManager);

    /// Developer test mode: the map is already part of the scene, the profile starts afresh and
    /// the run is played on `MapId` at difficulty level `PlayId`.
    bool IsTest = false;
    int MapId = 0;
    int PlayId = 0;

    /// True once the run has been won; while it is, the player cannot die.
    bool IsEndGame = false;

    /// Whether test mode may wipe a profile that already holds a saved record (the command
    /// line's explicit request). Without it such a profile is kept and test mode plays on it.
    static inline bool AllowWipeProfile = false;

    /// The template the last `LoadMap` could not load ("Map_<id>"), empty when it loaded; a run
    /// started from the command line ends with an error on it.
    static inline std::string MissingMap;

    void Awake() override;

    /// Loads the template "Map_<id>" of the current map, active, at the scene root; the weapon
    /// becomes the gun. A template that is missing is logged as an error: the scene has no map.
    void LoadMap();

    static void Register(engine::TypeRegistry& r);

private:
    void EnterTestMode();
};
