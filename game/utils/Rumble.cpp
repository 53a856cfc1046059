#include "game/utils/Rumble.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/P_Controller.h"
#include "kit/manager/SoundManager.h"

void Rumble::Play(int milliseconds) {
    if (Brasko::SoundManager* sound = Brasko::SoundManager::Instance()) sound->PlayVibration(milliseconds);
}

void Rumble::Gunshot() {
    Play(kGunshotMs);
}

void Rumble::Blast(const engine::Vec3& position) {
    engine::World* w = engine::World::current();
    // Looked up, not made: a blast in a scene without a player is felt by nobody.
    const P_Controller* player = w ? w->findObjectOfType<P_Controller>() : nullptr;
    if (!player || glm::distance(player->transform().position(), position) > kBlastReach) return;
    Play(kBlastMs);
}

void Rumble::ShieldStrike() {
    Play(kShieldStrikeMs);
}

void Rumble::Caught() {
    Play(kCaughtMs);
}
