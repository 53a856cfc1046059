/*
 * Checks the tag of whatever enters the trigger and calls the player controller's DeathDirect()
 * for the player; other objects pass unnoticed.
 */
#include "game/component/AreaDeath.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/context/Tags.h"
#include "game/player/P_Controller.h"

void AreaDeath::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(Tags::Player)) P_Controller::Instance().DeathDirect();
}

void AreaDeath::Register(engine::TypeRegistry& r) {
    r.add<AreaDeath>();
}
