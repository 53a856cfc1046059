/*
 * Gathers the registration of the player, control and weapon components behind one call, so that a
 * caller needs none of their headers. Each class describes itself in its own static Register, as
 * P_Protect does with its two fields and its handler, and the function here only passes the
 * registry along.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/P_Callback.h"
#include "game/player/P_Controller.h"
#include "game/player/P_DeathView.h"
#include "game/player/P_Input.h"
#include "game/player/P_Protect.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerHeartbeat.h"
#include "game/player/UI_LookArea.h"
#include "game/player/UI_MoveStick.h"
#include "game/ui/UI_LeftHanded.h"
#include "game/weapon/Crosshair.h"
#include "game/weapon/Grenade.h"
#include "game/weapon/GrenadeHand.h"
#include "game/weapon/GrenadeTimeUi.h"
#include "game/weapon/Gun.h"
#include "game/weapon/Hand.h"
#include "game/weapon/MuzzleLight.h"
#include "game/weapon/P_Weapon.h"
#include "game/weapon/UI_ButtonAttack.h"
#include "game/weapon/UI_ButtonGrenade.h"
#include "game/weapon/UI_ButtonSwitchWeapon.h"
#include "game/weapon/WeaponBase.h"
#include "game/weapon/WorldLabel.h"

// Adding a component takes two edits here, its header among the includes and its Register call in
// the body. The same registry reference goes to each call, so all the descriptions end up in one
// place.
void registerPlayerTypes(engine::TypeRegistry& r) {
    P_Controller::Register(r);
    P_Callback::Register(r);
    P_DeathView::Register(r);
    P_Protect::Register(r);
    P_Input::Register(r);
    PlayerFootsteps::Register(r);
    PlayerHeartbeat::Register(r);
    UI_MoveStick::Register(r);
    UI_LookArea::Register(r);
    // The controls' side, on the HUD controls and the HUD buttons alike.
    UI_LeftHanded::Register(r);
    WeaponBase::Register(r);
    Gun::Register(r);
    Hand::Register(r);
    MuzzleLight::Register(r);
    P_Weapon::Register(r);
    Crosshair::Register(r);
    UI_ButtonSwitchWeapon::Register(r);
    UI_ButtonAttack::Register(r);
    Grenade::Register(r);
    GrenadeTimeUi::Register(r);
    GrenadeHand::Register(r);
    UI_ButtonGrenade::Register(r);
    WorldLabel::Register(r);
}
