#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/saved/MapConfig.h"
#include "game/saved/MapPlay.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class Enemy;

/// The map's manager. When it starts it gathers the map's monsters, gives them the speed of the
/// difficulty level, opens the mode intro and, on a Chase map, places the energy items hidden;
/// 0.1 s later it puts the player at the start.
class LevelManager : public Brasko::SingletonGame<LevelManager> {
public:
    NR_COMPONENT(LevelManager);

    /// The player's view angle at the start, degrees.
    float Yaw = 0.0f;
    /// Where the player starts.
    engine::Ref<engine::GameObject> StartPosition;
    /// The template copied for each energy item.
    engine::TemplateRef EnergyPref;
    /// Candidate places for the energy items; at least as many as the most items a level asks for.
    std::vector<engine::Ref<engine::GameObject>> EnergyPointList;

    /// The current difficulty level (all zero when the catalogue has none for this run).
    ::MapPlay MapPlay;

    void Start() override;

    /// The number of monsters found when the level started, dead ones included.
    int GetNumberEnemy() const { return static_cast<int>(_enemies.size()); }
    /// The current map's catalogue entry; null when the map is not in the catalogue.
    const MapConfig* GetMapConfig() const { return _c; }
    /// Whether the catalogue has the current difficulty level (and the level was set up).
    bool HasMapPlay() const { return _hasMapPlay; }

    /// Shows every placed energy item.
    void StartShowEnergy();
    /// Halts every monster still there for `time` seconds of game time. Calls overlap: each one
    /// releases the monsters when its own wait ends.
    void StopAllEnemiesByTime(float time);
    /// Sets every monster on the player.
    void EnemyChase();

    /// The items placed for this run, in placement order.
    const std::vector<engine::Ref<engine::GameObject>>& EnergyList() const { return _energyList; }
    const std::vector<engine::Ref<Enemy>>& Enemies() const { return _enemies; }

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine InitRoutine();
    engine::Routine StopRoutine(float time);
    void PlaceEnergy(int count);

    std::vector<engine::Ref<Enemy>> _enemies;
    std::vector<engine::Ref<engine::GameObject>> _energyList;
    const MapConfig* _c = nullptr;
    bool _hasMapPlay = false;
};
