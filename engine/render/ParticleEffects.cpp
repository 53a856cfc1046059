/*
 * Plays one-shot effects from a shared pool of emitters. play() finds or makes a slot for the
 * preset and stores its pose. update() then advances the busy slots, handing each the current
 * density first, and draw() gathers their particles into one batch per blend mode. A slot falls
 * idle by itself once its emission has ended and its last particle has died; one with looping
 * settings stays busy until clear().
 */
#include "engine/render/ParticleEffects.h"

#include <algorithm>

#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer3D.h"

namespace engine {

bool ParticleEffects::play(const std::string& preset, const glm::vec3& position, const glm::quat& rotation) {
    Slot* slot = nullptr;
    for (Slot& s : pool_) {
        // An idle slot of the same preset already holds the right settings, so the asset lookup is
        // skipped.
        if (s.preset == preset && !s.emitter->busy()) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        Result<ParticleSettings> settings = assets_->particle(preset);
        if (!settings) return false;
        if (pool_.size() >= kMaxEmitters) {
            // Full: take over an idle emitter of another kind, else drop the effect.
            auto idle =
                std::find_if(pool_.begin(), pool_.end(), [](const Slot& s) { return !s.emitter->busy(); });
            if (idle == pool_.end()) return false;
            idle->preset = preset;
            // Swapping the settings keeps the emitter's random sequence running, so a reused slot
            // does not repeat its first effect.
            idle->emitter->setSettings(settings.value());
            slot = &*idle;
        } else {
            pool_.push_back(
                {preset, std::make_unique<ParticleEmitter>(settings.value(), seed_++), position, rotation});
            slot = &pool_.back();
        }
    }
    slot->position = position;
    slot->rotation = rotation;
    // Must come before play(): on an idle emitter a zero step only sets the pose, while after
    // play() it would release the burst at once, before update() has passed on the density.
    slot->emitter->update(0.0f, position, rotation);
    slot->emitter->play();
    return true;
}

void ParticleEffects::update(float dt) {
    for (Slot& s : pool_) {
        if (!s.emitter->busy()) continue;
        s.emitter->setDensity(density_);
        s.emitter->update(dt, s.position, s.rotation);
    }
}

void ParticleEffects::draw(Renderer3D& renderer) const {
    std::vector<ParticleVertex> additive, alpha;
    for (const Slot& s : pool_) {
        s.emitter->collect(s.emitter->settings().blend == BlendMode::Additive ? additive : alpha);
    }
    if (!additive.empty()) renderer.drawParticles(additive.data(), additive.size(), BlendMode::Additive);
    if (!alpha.empty()) renderer.drawParticles(alpha.data(), alpha.size(), BlendMode::Alpha);
}

void ParticleEffects::clear() {
    // Slots stay in the pool with their settings, ready for the next play().
    for (Slot& s : pool_) s.emitter->stop(true);
}

std::size_t ParticleEffects::busy() const {
    return static_cast<std::size_t>(
        std::count_if(pool_.begin(), pool_.end(), [](const Slot& s) { return s.emitter->busy(); }));
}

}  // namespace engine
