#pragma once
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "game/utils/SoundSwitch.h"
#include "kit/base/MonoBase.h"

namespace engine {
class AudioSource;
class CharacterMovement;
class TypeRegistry;
}  // namespace engine

/// The player's own footsteps, from the character's real motion: a step every `StrideLength`
/// metres walked on the ground, so that their rate follows the speed, and none while standing
/// still or in the air. Each step is the cue "sfx_step_<surface>" of the collider underfoot; on a
/// collider that names none (a rock, a kerb) the last surface walked on goes on, `DefaultSurface`
/// before any; touching down after a fall of at least `LandSpeed`
/// adds the thud "sfx_land" to a step. Played on `Source`, a flat source on the player.
class PlayerFootsteps : public Brasko::MonoBase {
public:
    NR_COMPONENT(PlayerFootsteps);

    engine::Ref<engine::CharacterMovement> Movement;
    engine::Ref<engine::AudioSource> Source;
    float StrideLength = 1.8f;
    /// Slower than this (metres per second) is standing still.
    float MinSpeed = 0.6f;
    float LandSpeed = 5.0f;
    std::string DefaultSurface = "asphalt";
    /// Each step's pitch is drawn within 1 ± this, so that no two sound quite the same.
    float PitchSpread = 0.07f;

    static constexpr std::string_view kLandCue = "sfx_land";
    /// The cue of a step on `surface`: "sfx_step_<surface>".
    static std::string CueOf(std::string_view surface);

    void Awake() override;
    void Update() override;

    /// The surface the character stands on now, as its steps sound; empty while in the air.
    std::string SurfaceUnderfoot();

    static void Register(engine::TypeRegistry& r);

private:
    SoundSwitch _sound;
    void PlayCue(std::string_view cue, float volume);

    engine::Random _random{0x5e9u};
    std::string _lastSurface;
    float _walked = 0.0f;
    float _fallSpeed = 0.0f;
    bool _airborne = false;
};
