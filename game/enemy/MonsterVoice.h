#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/utils/SoundSwitch.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

class Enemy;

/// What a monster sounds like, heard from where it is: its footfalls from its real motion (one
/// every `StrideLength` metres it covers) and, every so often, its voice, all on `Source`, a placed
/// source of its own. Wandering, it mutters (`WanderVoice`) now and then; once provoked it cries
/// out at once (`ChaseVoice`), then again and again, its steps louder and quicker on the run. A
/// dead monster falls silent. The player's sound switch is obeyed. The voices of the monsters
/// about are listed, so that what listens for them need not search the scene.
class MonsterVoice : public Brasko::MonoBase {
public:
    NR_COMPONENT(MonsterVoice);

    engine::Ref<engine::AudioSource> Source;
    engine::AudioClipRef StepClip;
    engine::AudioClipRef WanderVoice;
    engine::AudioClipRef ChaseVoice;
    float StrideLength = 2.2f;
    /// The creature's size in its voice: below 1 is larger and deeper.
    float Pitch = 1.0f;
    float StepVolume = 0.6f;
    float ChaseStepVolume = 1.0f;
    /// Seconds between two calls, drawn within these bounds, wandering and provoked.
    engine::Vec2 WanderEvery{6.0f, 11.0f};
    engine::Vec2 ChaseEvery{2.5f, 4.5f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Provoked and alive: what it sounds like now.
    bool IsChasing() const;
    /// The enabled voices of every world, oldest first.
    static const std::vector<MonsterVoice*>& Live() { return _live; }

    static void Register(engine::TypeRegistry& r);

private:
    SoundSwitch _sound;
    void Play(const engine::AudioClipRef& clip, float volume, float pitch);

    static inline std::vector<MonsterVoice*> _live;
    engine::Ref<Enemy> _enemy;
    engine::Random _random{0};
    engine::Vec3 _last{0.0f};
    float _walked = 0.0f;
    float _untilCall = 0.0f;
    bool _chasing = false;
    bool _started = false;
};
