#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class TypeRegistry;
}

class MapSlot;

/// The popup of Hunter maps.
class PopupHunter : public Brasko::SingletonGame<PopupHunter> {
public:
    NR_COMPONENT(PopupHunter);

    engine::Ref<::PopupBase> PopupBase;
    std::vector<engine::Ref<MapSlot>> Slots;

    void Start() override;
    void Show();
    /// Shows the catalogue's Hunter maps in the slots, in order.
    void Init();
    void Hide();

    static void Register(engine::TypeRegistry& r);
};
