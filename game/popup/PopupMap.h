#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

class MapSlot;

/// The menu's panel of Chase maps, refreshed whenever the diamond total changes.
class PopupMap : public Brasko::SingletonGame<PopupMap> {
public:
    NR_COMPONENT(PopupMap);

    std::vector<engine::Ref<MapSlot>> Slots;

    void Start() override;
    /// Shows the catalogue's Chase maps in the slots, in order.
    void Show();

    static void Register(engine::TypeRegistry& r);
};
