/*
 * Answers the player's touch of a pickup: it updates the energy display, spawns the claim effect
 * at its own position, plays the claim sound and switches itself off.
 */
#include "game/component/Energy.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/context/PoolConstants.h"
#include "game/context/Tags.h"
#include "game/ui/UI_Energy.h"
#include "game/utils/SoundUtils.h"
#include "kit/pool/PoolUtils.h"

namespace {
constexpr float kClaimEffectTime = 2.0f;
}

void Energy::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(Tags::Player)) return;
    UI_Energy::Instance().UpdateEnergy();
    Brasko::PoolUtils::Spawn(PoolConstants::Claim, transform().position(),
                             engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), kClaimEffectTime);
    SoundUtils::Claim();
    // Deactivated, not destroyed, so the object can be switched on and collected again.
    SetActive(false);
}

void Energy::Register(engine::TypeRegistry& r) {
    r.add<Energy>();
}
