#pragma once
#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class AudioSource;
class TypeRegistry;
}  // namespace engine

/// Keeps its object's audio source looping while the object is active and the player's sound
/// switch is on: a map's ambience (wind, hum, dripping) or a monster's breathing that is heard
/// before the monster is seen. The switch is looked at every `checkEvery` seconds of real time,
/// so turning sound off in the settings silences the loop; while the game is paused (time scale 0)
/// the loop is muted and picks up where it was on resume.
class SoundLoop : public Brasko::MonoBase {
public:
    NR_COMPONENT(SoundLoop);

    float checkEvery = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Whether the loop is sounding now.
    bool IsAudible() const;

    static void Register(engine::TypeRegistry& r);

private:
    void Refresh(engine::AudioSource& source);

    engine::Ref<engine::AudioSource> source_;
    float volume_ = 1.0f;  ///< the source's own volume, restored after a pause
    double nextCheck_ = 0.0;
    bool on_ = false;
    bool muted_ = false;
};
