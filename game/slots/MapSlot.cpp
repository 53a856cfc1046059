/*
 * Shows one catalogue map and acts on a tap according to the state Config left behind. Config
 * looks the map up in the saved record and sets the lock flag and, for an unlocked map, the shared
 * owner. OnClick then offers diamonds, asks to confirm a purchase, or passes the owner to
 * GameContext and opens the loading scene. A confirmed purchase runs Config again, so the next tap
 * starts the map.
 */
#include "game/slots/MapSlot.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/Constants.h"
#include "game/context/GameContext.h"
#include "game/popup/PopupReward.h"
#include "game/saved/GameModels.h"
#include "game/saved/MapModels.h"
#include "game/ui/UI_PanelDiamond.h"
#include "kit/ui/PopupConfirm.h"

namespace {

int money() {
    const auto data = GameModels::GetData();
    return data ? data->Money : 0;
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void MapSlot::Config(const MapConfig& c) {
    // The purchase callback passes _c itself, so this can be a self-assignment, which the string
    // and vector members allow.
    _c = c;
    show(PanelLock.get(), false);
    engine::ui::Text* difficult = TxtDifficult.get();
    if (difficult) show(&difficult->gameObject(), false);
    if (engine::ui::Text* title = TxtTitle.get()) title->setText(c.Title);
    if (MapModels::IsUnlock(c.Id)) {
        _o = MapModels::GetOwner(c.Id);
        if (difficult) {
            show(&difficult->gameObject(), true);
            // PlayId is 0-based and the total is the number of levels, so a map at its last level
            // of ten reads "Difficulty :9/10".
            difficult->setText("Difficulty :" + std::to_string(_o ? _o->PlayId : 0) + "/" +
                               std::to_string(c.MapPlays.size()));
        }
        _isLock = false;
    } else {
        show(PanelLock.get(), true);
        if (engine::ui::Text* require = TxtDiamondRequire.get())
            require->setText(std::to_string(money()) + "/" + std::to_string(c.Diamond));
        _isLock = true;
    }
    if (engine::GameObject* hand = Hand.get()) {
        engine::SettingsStore* s = world().settings();
        // The hint stays visible until the stored value is 1, and also when there is no settings
        // store.
        hand->setActive(!s || s->getInt(kHandClickKey, 0) != 1);
    }
}

void MapSlot::OnClick() {
    if (_isLock) {
        // Owning exactly the price is enough: 5 diamonds buy a map that costs 5.
        if (money() < _c.Diamond) {
            PopupReward::Instance().Show();
            return;
        }
        PopupConfirm::Instance().Show(
            "MESSAGES", "UNLOCK NEW MAP",
            [self = engine::Ref<MapSlot>(this)] {
                // The popup may be answered after this slot is gone; then nothing is charged and
                // nothing unlocked.
                if (!self) return;
                UI_PanelDiamond::Instance().UpdateDiamond(-self->_c.Diamond);
                MapModels::Unlock(self->_c.Id);
                // Reads the new owner from the record, hides the lock and clears _isLock.
                self->Config(self->_c);
            },
            nullptr);
        return;
    }
    // A slot that no map was given to keeps its scene look and starts nothing: a run needs the
    // saved record of the map it plays.
    if (!_o) return;
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
    // The run shares this owner with the saved record, so a level gained through PassPlay is seen
    // by both.
    GameContext::CurrentMapOwner = _o;
    world().loadScene(Constants::LoadingScene);
    if (engine::GameObject* hand = Hand.get()) {
        hand->setActive(false);
        SaveHand();
    }
}

void MapSlot::SaveHand() {
    if (engine::SettingsStore* s = world().settings()) s->setInt(kHandClickKey, 1);
}

void MapSlot::onPointerClick(const engine::ui::PointerEventData&) {
    OnClick();
}

void MapSlot::Register(engine::TypeRegistry& r) {
    r.add<MapSlot>()
        .field("TxtTitle", &MapSlot::TxtTitle)
        .field("TxtDiamondRequire", &MapSlot::TxtDiamondRequire)
        .field("TxtDifficult", &MapSlot::TxtDifficult)
        .field("PanelLock", &MapSlot::PanelLock)
        .field("Hand", &MapSlot::Hand)
        .handler("OnClick", &MapSlot::OnClick);
}
