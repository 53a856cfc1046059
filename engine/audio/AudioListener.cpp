/*
 * Reports listeners to the world's AudioSystem as they are enabled and disabled; in a world
 * without that subsystem both calls do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::onEnable() {
    if (AudioSystem* s = AudioSystem::of(world())) s->setListener(this);
}

void AudioListener::onDisable() {
    if (AudioSystem* s = AudioSystem::of(world())) s->removeListener(*this);
}

void AudioListener::Register(TypeRegistry& r) {
    r.add<AudioListener>();
}

}  // namespace engine
