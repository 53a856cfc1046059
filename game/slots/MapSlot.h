#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/saved/MapConfig.h"
#include "game/saved/MapOwner.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// One map of a map list: its title and either its difficulty progress or a lock with the
/// diamonds owned against the price. A tap starts an unlocked map, or offers to buy a locked
/// one (the free-diamond offer when the player cannot afford it).
class MapSlot : public Brasko::MonoBase, public engine::ui::PointerClickHandler {
public:
    NR_COMPONENT(MapSlot);

    /// Settings-store key: 1 once a map has been started from a slot with the hint.
    static constexpr std::string_view kHandClickKey = "hand_click";

    engine::Ref<engine::ui::Text> TxtTitle;
    engine::Ref<engine::ui::Text> TxtDiamondRequire;
    engine::Ref<engine::ui::Text> TxtDifficult;
    engine::Ref<engine::GameObject> PanelLock;
    /// The pointing-hand hint; optional.
    engine::Ref<engine::GameObject> Hand;

    void Config(const MapConfig& c);
    void OnClick();
    void SaveHand();
    void onPointerClick(const engine::ui::PointerEventData& e) override;

    const MapConfig& Shown() const { return _c; }
    bool IsLock() const { return _isLock; }

    static void Register(engine::TypeRegistry& r);

private:
    MapConfig _c;
    std::shared_ptr<MapOwner> _o;
    bool _isLock = false;
};
