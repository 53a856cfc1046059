/*
 * Ties an emitter to a game object: the component's fields or its preset become the emitter's
 * settings, and the object's transform gives the pose. Settings are taken once, in onLoaded(), or
 * at the first awake() or play() of a component that was not loaded. After that, simulate() has to
 * be called regularly, as it is what moves the particles and releases what play() has armed.
 * Changing a settings field later has no effect on the emitter until onLoaded() runs again.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticlePreset.h"

namespace engine {

// A preset that loads replaces the fields completely; the two are not mixed. When it fails, the
// error is logged and the fields are used, so the object still shows an effect.
ParticleSettings ParticleSystem::settingsFromFields() const {
    if (!preset.name.empty()) {
        Result<ParticleSettings> p = loadParticlePreset(world().resources(), preset.name);
        if (p) return p.value();
        log::error("[ParticleSystem] '{}': {}", gameObject().name(), p.error());
    }
    ParticleSettings s;
    s.duration = duration;
    s.loop = loop;
    s.rate = rate;
    s.burst = burst;
    s.lifetimeMin = lifetime.x;
    s.lifetimeMax = lifetime.y;
    s.speedMin = speed.x;
    s.speedMax = speed.y;
    s.spread = spread;
    s.direction = direction;
    s.radius = radius;
    s.gravity = gravity;
    s.drag = drag;
    s.sizeStart = startSize;
    s.sizeEnd = endSize;
    s.colorStart = startColor;
    s.colorEnd = endColor;
    s.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    s.maxParticles = maxParticles;
    return s;
}

void ParticleSystem::onLoaded() {
    // Also removes the particles still alive, because setSettings() empties the pool.
    emitter_->setSettings(settingsFromFields());
    configured_ = true;
}

void ParticleSystem::awake() {
    // Skipped after loading, so the preset is not read a second time.
    if (!configured_) onLoaded();  // made in code: take the fields as they are now
    if (playOnAwake) play();
}

// Clears at once, so no particles are left to finish their lives on a disabled component.
void ParticleSystem::onDisable() {
    emitter_->stop(true);
}

void ParticleSystem::play() {
    if (!configured_) onLoaded();
    // The pose goes in first. On a stopped emitter the zero step emits nothing; particles left
    // from an earlier play live on through the restart.
    emitter_->update(0.0f, transform().position(), transform().rotation());
    emitter_->play();
}

void ParticleSystem::stop(bool clear) {
    emitter_->stop(clear);
}

void ParticleSystem::emit(int count) {
    // The emitter spawns from its stored pose, which may be stale if the object moved while the
    // system was idle.
    emitter_->update(0.0f, transform().position(), transform().rotation());
    emitter_->emit(count);
}

bool ParticleSystem::isPlaying() const {
    return emitter_->playing();
}
bool ParticleSystem::isAlive() const {
    return emitter_->busy();
}

void ParticleSystem::simulate(float dt) {
    // Idle systems are skipped at no loss, since play() and emit() refresh the pose themselves.
    // Particles from a bare emit() count as busy and are advanced too.
    if (emitter_->busy()) emitter_->update(dt, transform().position(), transform().rotation());
}

// Binds each public field to the name it is registered under. The emitter and the configured flag
// are left out, being state that is rebuilt from these fields.
void ParticleSystem::Register(TypeRegistry& r) {
    r.add<ParticleSystem>()
        .field("preset", &ParticleSystem::preset)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("radius", &ParticleSystem::radius)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("additive", &ParticleSystem::additive)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("viewPass", &ParticleSystem::viewPass);
}

}  // namespace engine
