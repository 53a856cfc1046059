#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/component/ScpSlot.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Shows, whenever it comes up, the portrait of the current map's monster among its slots and
/// hides the others (the counters carry it beside their numbers).
class UI_MonsterPortrait : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_MonsterPortrait);

    /// Portraits, each tagged with the id of its map.
    std::vector<engine::Ref<ScpSlot>> MonsterList;

    void OnEnable() override;

    static void Register(engine::TypeRegistry& r);
};
