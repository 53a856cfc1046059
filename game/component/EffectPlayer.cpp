/*
 * Searches for the particle systems anew on each enable, after the base class's own OnEnable(), so
 * children added since the last time play too.
 */
#include "game/component/EffectPlayer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

void EffectPlayer::OnEnable() {
    MonoBase::OnEnable();
    std::vector<engine::ParticleSystem*> effects;
    gameObject().getComponentsInChildren(effects);
    for (engine::ParticleSystem* p : effects) p->play();
}

void EffectPlayer::Register(engine::TypeRegistry& r) {
    r.add<EffectPlayer>();
}
