#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/component/ScpSlot.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// What the caught player sees for two seconds: the map's monster over a cleared HUD, then the
/// lose popup.
class UI_BeforeLose : public Brasko::SingletonGame<UI_BeforeLose> {
public:
    NR_COMPONENT(UI_BeforeLose);

    engine::Ref<engine::GameObject> Panel;
    /// Monster portraits, each tagged with the id of its map; at most one per map.
    std::vector<engine::Ref<ScpSlot>> MonsterList;
    /// HUD elements hidden while the banner shows (and not shown again by it).
    std::vector<engine::Ref<engine::GameObject>> HideList;

    void Show();

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine EndGameRoutine();
};
