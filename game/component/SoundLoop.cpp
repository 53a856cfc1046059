/*
 * Drives an audio source from two conditions: the sound switch, which starts and stops it, and the
 * pause, which only changes its volume. OnEnable finds the source and resets the state, Update
 * polls both conditions, and OnDisable stops the source.
 */
#include "game/component/SoundLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/manager/SoundManager.h"

void SoundLoop::OnEnable() {
    engine::AudioSource* source = gameObject().getComponent<engine::AudioSource>();
    source_ = engine::Ref<engine::AudioSource>(source);
    if (!source) {
        engine::log::warn("[SoundLoop] {} has no audio source to loop", gameObject().path());
        return;
    }
    volume_ = source->volume;
    source->loop = true;
    on_ = false;
    muted_ = false;
    nextCheck_ = 0.0;  // the first update starts it, once the source itself is enabled
}

void SoundLoop::OnDisable() {
    if (engine::AudioSource* source = source_.get()) {
        source->stop();
        // Without this, enabling again would read the muted volume of 0 as the source's own.
        if (muted_) source->volume = volume_;
    }
    on_ = false;
    muted_ = false;
}

void SoundLoop::Update() {
    engine::AudioSource* source = source_.get();
    if (!source) return;  // none, or destroyed under the loop
    // Unscaled time keeps the switch polled during a pause.
    if (world().time().unscaledTime >= nextCheck_) Refresh(*source);
    const bool paused = world().time().timeScale == 0.0;
    if (paused != muted_) {
        muted_ = paused;
        source->volume = paused ? 0.0f : volume_;
    }
}

void SoundLoop::Refresh(engine::AudioSource& source) {
    nextCheck_ = world().time().unscaledTime + checkEvery;
    // Comparing with the last wanted state keeps a playing loop from being restarted at each
    // check.
    const bool want = Brasko::SoundManager::IsSoundOn();
    if (want && !on_) {
        source.play();
    } else if (!want && on_) {
        source.stop();
    }
    on_ = want;
}

bool SoundLoop::IsAudible() const {
    const engine::AudioSource* source = source_.get();
    return source && on_ && !muted_ && source->isPlaying();
}

void SoundLoop::Register(engine::TypeRegistry& r) {
    r.add<SoundLoop>().field("checkEvery", &SoundLoop::checkEvery);
}
