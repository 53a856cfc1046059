/*
 * Spawns a grenade from a template at the player's target point and launches it along that point's
 * forward direction; the key and the click handler both go through OnClick.
 */
#include "game/weapon/UI_ButtonGrenade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/controls/Controls.h"
#include "game/player/P_Controller.h"
#include "game/weapon/Grenade.h"
#include "game/weapon/GrenadeHand.h"

void UI_ButtonGrenade::Update() {
    if (Controls::Down(ControlAction::Grenade)) OnClick();
}

void UI_ButtonGrenade::OnClick() {
    engine::GameObject* aim = P_Controller::Instance().TargetPoint.get();
    // Without a target point or a template the press does nothing and logs nothing.
    if (!aim || Grenade.empty()) return;
    auto made = world().instantiate(Grenade.path);
    if (!made) {
        engine::log::error("[UI_ButtonGrenade] {}", made.error());
        return;
    }
    engine::GameObject* grenade = made.value();
    grenade->transform().setPosition(aim->transform().position());
    // The identity rotation, w first; the aim's direction reaches the grenade through Config
    // alone.
    grenade->transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The leading :: is needed because the member Grenade hides the class of that name here.
    if (::Grenade* g = grenade->getComponent<::Grenade>()) g->Config(aim->transform().forward());
    // The throw as the player sees it; it changes nothing of the throw itself.
    if (GrenadeHand* hand = world().findObjectOfType<GrenadeHand>()) hand->Throw();
}

void UI_ButtonGrenade::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonGrenade>()
        .field("Grenade", &UI_ButtonGrenade::Grenade)
        .handler("OnClick", &UI_ButtonGrenade::OnClick);
}
