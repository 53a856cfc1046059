#include "game/component/SoundLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/manager/SoundManager.h"

void SoundLoop::OnEnable() {
    source_ = gameObject().getComponent<engine::AudioSource>();
    if (!source_) {
        engine::log::warn("[SoundLoop] {} has no audio source to loop", gameObject().path());
        return;
    }
    volume_ = source_->volume;
    source_->loop = true;
    on_ = false;
    muted_ = false;
    nextCheck_ = 0.0;  // the first update starts it, once the source itself is enabled
}

void SoundLoop::OnDisable() {
    if (source_) {
        source_->stop();
        if (muted_) source_->volume = volume_;
    }
    on_ = false;
    muted_ = false;
}

void SoundLoop::Update() {
    if (!source_) return;
    if (world().time().unscaledTime >= nextCheck_) Refresh();
    const bool paused = world().time().timeScale == 0.0;
    if (paused != muted_) {
        muted_ = paused;
        source_->volume = paused ? 0.0f : volume_;
    }
}

void SoundLoop::Refresh() {
    nextCheck_ = world().time().unscaledTime + checkEvery;
    const bool want = Brasko::SoundManager::IsSoundOn();
    if (want && !on_) {
        source_->play();
    } else if (!want && on_) {
        source_->stop();
    }
    on_ = want;
}

bool SoundLoop::IsAudible() const {
    return source_ && on_ && !muted_ && source_->isPlaying();
}

void SoundLoop::Register(engine::TypeRegistry& r) {
    r.add<SoundLoop>().field("checkEvery", &SoundLoop::checkEvery);
}
