/*
 * Turns a component's fields into voices on the world's AudioMixer. play() and playOneShot() build
 * parameters from the fields and keep the handles; AudioSystem then calls sync() on registered
 * sources as it renders, which compares the fields with what was last applied and passes on
 * differences. Enabling registers the source before it may start playing, and disabling stops its
 * voices and takes it off the list. Without an AudioSystem nothing plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem* AudioSource::system() const {
    return AudioSystem::of(world());
}

VoiceParams AudioSource::params(float volumeScale, bool withPosition) const {
    VoiceParams p;
    p.volume = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    p.pitch = pitch;
    p.loop = loop;
    p.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (p.spatialBlend > 0.0f && withPosition) p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

std::shared_ptr<const AudioClip> AudioSource::loadedClip() {
    if (clip.name.empty()) {
        loaded_.reset();
        return nullptr;
    }
    // Loads again only when the name has changed; a null result is not remembered, so the next
    // call asks once more.
    if (!loaded_ || loaded_->name() != clip.name) {
        AudioSystem* s = system();
        loaded_ = s ? s->clip(clip.name) : nullptr;
    }
    return loaded_;
}

void AudioSource::play() {
    AudioSystem* s = system();
    if (!s || !isActiveAndEnabled()) return;
    s->mixer().stop(voice_);
    voice_ = {};
    const auto c = loadedClip();
    if (!c) return;
    // Remembered as the baseline for sync(), which then sends only later changes.
    applied_ = params();
    voice_ = s->mixer().play(c, applied_);
}

void AudioSource::stop() {
    AudioSystem* s = system();
    if (!s) return;
    s->mixer().stop(voice_);
    voice_ = {};
    for (OneShot& o : oneShots_) {
        s->mixer().stop(o.voice);
        o.voice = {};
    }
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = system();
    return s && const_cast<AudioSystem*>(s)->mixer().isPlaying(voice_);
}

float AudioSource::time() const {
    const AudioSystem* s = system();
    return s ? const_cast<AudioSystem*>(s)->mixer().time(voice_) : 0.0f;
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale, float pitchScale) {
    AudioSystem* s = system();
    // A switched-off source is silent: a voice started on it would never be moved or stopped.
    if (!s || oneShot.name.empty() || !isActiveAndEnabled()) return;
    const auto c = s->clip(oneShot.name);
    if (!c) return;
    VoiceParams p = params(volumeScale);
    p.pitch *= pitchScale;
    p.loop = false;
    // With more one-shots at once than slots, the oldest plays on without following the source.
    OneShot& slot = oneShots_[nextOneShot_++ % kOneShots];
    slot.voice = s->mixer().play(c, p);
    // Kept so that sync() can rebuild the parameters: volume 0.8 at scale 0.5 has to come out as
    // 0.4 again, not 0.8.
    slot.scale = volumeScale;
    slot.pitchScale = pitchScale;
}

bool AudioSource::isPlayingOneShot() const {
    const AudioSystem* s = system();
    if (!s) return false;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) {
        return const_cast<AudioSystem*>(s)->mixer().isPlaying(o.voice);
    });
}

void AudioSource::sync(AudioMixer& mixer) {
    // Without a main clip only one-shots listen, and they stay where they started: the object's
    // place need not even be worked out.
    VoiceParams p = params(1.0f, bool(voice_));
    // params() left the position at the origin here; the last applied one stands in, so that it
    // does not count as a change.
    if (!voice_) p.position = applied_.position;
    if (p == applied_) return;
    // Taken before applied_ is overwritten: the old settings at the new position, which equal p
    // when the source has only moved.
    VoiceParams moved = applied_;
    moved.position = p.position;
    applied_ = p;
    if (voice_) mixer.set(voice_, p);
    // A one-shot stays where it was started, as a footfall or a shot does: only a change of the
    // other fields reaches it.
    if (moved == p) return;
    for (const OneShot& o : oneShots_) {
        if (!o.voice) continue;
        VoiceParams q = params(o.scale);
        q.pitch *= o.pitchScale;
        q.loop = false;
        mixer.set(o.voice, q);
    }
}

void AudioSource::onEnable() {
    if (AudioSystem* s = system()) {
        s->addSource(*this);
        registered_ = true;
    }
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    if (registered_) {
        if (AudioSystem* s = system()) s->removeSource(*this);
        registered_ = false;
    }
}

void AudioSource::onDestroy() {
    // An enabled source must leave the system's list before it is destroyed, or sync() would run
    // on a dangling pointer; registered_ keeps the cleanup from running twice.
    if (registered_) onDisable();
}

void AudioSource::Register(TypeRegistry& r) {
    r.add<AudioSource>()
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance);
}

}  // namespace engine
