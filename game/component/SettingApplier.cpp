/*
 * Pushes the stored settings into the world's view and audio listener; Apply reads them all
 * afresh, so startup, the settings callback and the named handler can share it.
 */
#include "game/component/SettingApplier.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ViewQuality.h"
#include "game/utils/SettingUtils.h"

void SettingApplier::Awake() {
    MonoBase::Awake();
    // Before the first frame is drawn, not only from Start on.
    Apply();
}

void SettingApplier::Start() {
    SettingUtils::SettingCallback.Add(this, [this] { Apply(); });
}

void SettingApplier::Apply() {
    engine::ViewQuality& view = engine::ViewQuality::of(world());
    // A percentage becomes a factor here: 80 gives 0.8.
    view.setBrightness(static_cast<float>(SettingUtils::GetPercent(SettingUtils::kBrightness)) / 100.0f);
    view.setRenderScale(SettingUtils::RenderScale());
    view.setParticleDensity(SettingUtils::ParticleDensity());
    // Without an audio system the view settings still take effect.
    if (engine::AudioSystem* audio = engine::AudioSystem::of(world()))
        audio->mixer().setListenerGain(
            static_cast<float>(SettingUtils::GetPercent(SettingUtils::kMasterVolume)) / 100.0f);
}

void SettingApplier::Register(engine::TypeRegistry& r) {
    r.add<SettingApplier>().handler("Apply", &SettingApplier::Apply);
}
