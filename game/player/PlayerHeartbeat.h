#pragma once
#include <string_view>

#include "engine/core/Handle.h"
#include "game/utils/SoundSwitch.h"
#include "kit/base/MonoBase.h"

namespace engine {
class AudioSource;
class TypeRegistry;
}  // namespace engine

class MonsterVoice;
class P_Controller;

/// The hunted player's heart: while a provoked, living monster (one with a voice) is within `Range`, it beats
/// on `Source` (a flat source on the player), the quicker the nearer that monster is; silent while none is
/// provoked, in a pause and after death. Every beat is the cue "sfx_heartbeat", which the danger captions
/// show.
class PlayerHeartbeat : public Brasko::MonoBase {
public:
    NR_COMPONENT(PlayerHeartbeat);

    static constexpr std::string_view kCue = "sfx_heartbeat";

    engine::Ref<engine::AudioSource> Source;
    /// Metres beyond which a provoked monster no longer quickens the heart.
    float Range = 40.0f;
    /// Metres within which it beats at its quickest.
    float Near = 4.0f;
    /// Seconds between beats at `Range` and at `Near`.
    float SlowInterval = 0.95f;
    float FastInterval = 0.32f;
    float Volume = 0.9f;
    /// Seconds of game time between looks for the nearest provoked monster.
    float CheckEvery = 0.25f;

    void Awake() override;
    void Update() override;

    /// Seconds between beats with the nearest provoked monster `distance` metres away; 0 (no
    /// beat) beyond `Range` or when the distance is negative (no provoked monster).
    float BeatInterval(float distance) const;
    /// The distance to the nearest provoked, living monster; negative when there is none.
    float NearestThreat();

    static void Register(engine::TypeRegistry& r);

private:
    SoundSwitch _sound;
    void Beat(float interval);

    engine::Ref<MonsterVoice> _threat;
    engine::Ref<P_Controller> _player;
    double _nextCheck = 0.0;
    float _untilBeat = 0.0f;
};
