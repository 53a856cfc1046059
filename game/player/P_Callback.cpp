/*
 * Connects the player's death and revival lists to their handlers at start; a death invoked before
 * then finds no banner handler.
 */
#include "game/player/P_Callback.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/UI_BeforeLose.h"

void P_Callback::Start() {
    PlayerDeath();
    PlayerReborn();
}

void P_Callback::PlayerDeath() {
    PlayerDeathCallback.Add(this, [] { UI_BeforeLose::Instance().Show(); });
}

void P_Callback::PlayerReborn() {
    PlayerRebornCallback.Add(this, [] {});
}

void P_Callback::Register(engine::TypeRegistry& r) {
    r.add<P_Callback>();
}
