/*
 * Plays a heartbeat whose pace follows the distance to the nearest chasing monster. Update asks
 * NearestThreat for that distance, BeatInterval turns it into seconds between beats, and a
 * countdown calls Beat when it runs out. The search through the monsters is spaced out and its
 * result kept, while the distance to the chosen one is measured anew on every running frame of a
 * living player.
 */
#include "game/player/PlayerHeartbeat.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/enemy/MonsterVoice.h"
#include "game/player/P_Controller.h"
#include "game/utils/SoundUtils.h"

namespace {

// Accepts null because the remembered monster may be gone by the time it is asked about.
bool provoked(const MonsterVoice* v) {
    return v && v->IsChasing();
}

}  // namespace

float PlayerHeartbeat::BeatInterval(float distance) const {
    if (distance < 0.0f || distance > Range) return 0.0f;
    const float span = std::max(Range - Near, 0.01f);
    // With the default settings, 13 metres gives 9 / 36 = 0.25, whose root is 0.5, so the interval
    // is 0.32 + 0.63 * 0.5 = 0.635 seconds. The floor on the span keeps the division valid when
    // Range equals Near.
    const float t = std::clamp((distance - Near) / span, 0.0f, 1.0f);
    // The pulse climbs fastest in the last stretch, as the thing closes in.
    return FastInterval + (SlowInterval - FastInterval) * std::sqrt(t);
}

float PlayerHeartbeat::NearestThreat() {
    const engine::Vec3 here = transform().position();
    if (world().time().time >= _nextCheck) {
        _nextCheck = world().time().time + CheckEvery;
        _threat = {};
        float nearest = std::numeric_limits<float>::max();
        for (MonsterVoice* v : MonsterVoice::Live()) {
            // The live list can hold monsters of another world, whose positions mean nothing here.
            if (&v->world() != &world() || !provoked(v)) continue;
            const float d = glm::distance(v->transform().position(), here);
            if (d < nearest) {
                nearest = d;
                _threat = engine::Ref<MonsterVoice>(v);
            }
        }
    }
    const MonsterVoice* threat = _threat.get();
    // The chase is checked again between searches, so a monster that gives up silences the heart
    // at once. The -1 is what BeatInterval reads as no threat.
    return provoked(threat) ? glm::distance(threat->transform().position(), here) : -1.0f;
}

void PlayerHeartbeat::Awake() {
    MonoBase::Awake();
    _player = gameObject().getComponent<P_Controller>();
}

void PlayerHeartbeat::Update() {
    if (world().time().deltaTime <= 0.0) return;
    const P_Controller* controller = _player.get();
    const float interval = controller && controller->IsDeath ? 0.0f : BeatInterval(NearestThreat());
    if (interval <= 0.0f) {
        // An empty countdown makes the first beat fall on the very frame a threat appears.
        _untilBeat = 0.0f;
        return;
    }
    _untilBeat -= float(world().time().deltaTime);
    // A quicker pulse takes over at once instead of waiting out the slow beat.
    _untilBeat = std::min(_untilBeat, interval);
    if (_untilBeat <= 0.0f) Beat(interval);
}

void PlayerHeartbeat::Beat(float interval) {
    // Adding rather than assigning keeps the lateness of this beat out of the rhythm: 0.01 seconds
    // late at an interval of 0.5 leaves 0.49. If a long frame overran a whole interval, the next
    // line starts afresh instead of playing the missed beats in a burst.
    _untilBeat += interval;
    if (_untilBeat <= 0.0f) _untilBeat = interval;
    // Sent before the sound checks, so that captions still show the beat when the sound is off.
    SoundUtils::CueCallback.Invoke(kCue);
    engine::AudioSource* source = Source.get();
    if (!source || !_sound.IsOn(world())) return;
    // Louder as it races.
    const float urgency =
        std::clamp((SlowInterval - interval) / std::max(SlowInterval - FastInterval, 0.01f), 0.0f, 1.0f);
    // Volume is scaled from 0.55 at the slowest pulse to 1 at the quickest.
    source->playOneShot(engine::AudioClipRef{std::string(kCue)}, Volume * (0.55f + 0.45f * urgency));
}

void PlayerHeartbeat::Register(engine::TypeRegistry& r) {
    r.add<PlayerHeartbeat>()
        .field("Source", &PlayerHeartbeat::Source)
        .field("Range", &PlayerHeartbeat::Range)
        .field("Near", &PlayerHeartbeat::Near)
        .field("SlowInterval", &PlayerHeartbeat::SlowInterval)
        .field("FastInterval", &PlayerHeartbeat::FastInterval)
        .field("Volume", &PlayerHeartbeat::Volume)
        .field("CheckEvery", &PlayerHeartbeat::CheckEvery);
}
