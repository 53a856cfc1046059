/*
 * Turns a monster's movement and mood into sound. Each Update adds the ground covered since the
 * last frame to a stride counter and runs down a timer to the next call; both sounds go out
 * through Play, which drops them when the source, the clip name or the sound switch does not allow
 * them. The mood is read from the Enemy on the same object and is not changed here. Enabling and
 * disabling keep the shared list of voices up to date.
 */
#include "game/enemy/MonsterVoice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/enemy/Enemy.h"

namespace {
// Farther than this in one frame is a teleport, not a stride.
constexpr float kJump = 3.0f;
}  // namespace

void MonsterVoice::Awake() {
    MonoBase::Awake();
    _enemy = gameObject().getComponent<Enemy>();
    // Each monster draws its own calls, so that a pack does not cry out in chorus; from its name
    // and place, so that a run repeats exactly.
    const engine::Vec3 p = transform().position();
    _random.seed(std::hash<std::string>{}(gameObject().path()) ^ std::hash<float>{}(p.x * 31.0f + p.z));
}

void MonsterVoice::OnEnable() {
    _live.push_back(this);
}

void MonsterVoice::OnDisable() {
    // The list holds raw pointers, so an entry left behind would dangle once the component is
    // destroyed.
    std::erase(_live, this);
}

bool MonsterVoice::IsChasing() const {
    const Enemy* e = _enemy.get();
    return e && e->IsDamage() && !e->IsDeath();
}

void MonsterVoice::Update() {
    const float dt = float(world().time().deltaTime);
    const engine::Vec3 here = transform().position();
    if (!_started) {
        _started = true;
        _last = here;
        // A random head start keeps a pack from stepping in unison. The first call likewise falls
        // at 0.3 to 1 times the upper bound: 3.3 to 11 s with the default of 11.
        _walked = _random.range(0.0f, StrideLength);
        _untilCall = _random.range(0.3f, 1.0f) * WanderEvery.y;
    }
    const Enemy* enemy = _enemy.get();
    if (dt <= 0.0f || !enemy || enemy->IsDeath()) {
        // Kept current even while time stands still, so that a move made during a pause is not
        // counted as steps afterwards.
        _last = here;
        return;
    }
    const bool chasing = IsChasing();
    if (chasing && !_chasing) _untilCall = 0.0f;  // the cry as it turns on the player
    _chasing = chasing;

    // Height is left out: only ground distance counts towards a stride.
    const float moved = glm::length(engine::Vec2(here.x - _last.x, here.z - _last.z));
    _last = here;
    if (moved < kJump) _walked += moved;
    if (_walked >= StrideLength) {
        // The remainder carries over: with a stride of 2.2, a total of 2.4 sounds one step and
        // leaves 0.2. A frame that covers several strides still sounds only one.
        _walked = std::fmod(_walked, StrideLength);
        Play(StepClip, chasing ? ChaseStepVolume : StepVolume,
             _random.range(0.93f, 1.07f) * (chasing ? 1.08f : 1.0f));
    }

    _untilCall -= dt;
    if (_untilCall <= 0.0f) {
        const engine::Vec2 every = chasing ? ChaseEvery : WanderEvery;
        // The max guards against bounds given in reverse: (5, 3) yields 5 rather than a backwards
        // range.
        _untilCall = _random.range(every.x, std::max(every.x, every.y));
        Play(chasing ? ChaseVoice : WanderVoice, 1.0f, _random.range(0.95f, 1.05f));
    }
}

void MonsterVoice::Play(const engine::AudioClipRef& clip, float volume, float pitch) {
    engine::AudioSource* source = Source.get();
    if (!source || clip.name.empty() || !_sound.IsOn(world())) return;
    source->playOneShot(clip, volume, Pitch * pitch);
}

void MonsterVoice::Register(engine::TypeRegistry& r) {
    r.add<MonsterVoice>()
        .field("Source", &MonsterVoice::Source)
        .field("StepClip", &MonsterVoice::StepClip)
        .field("WanderVoice", &MonsterVoice::WanderVoice)
        .field("ChaseVoice", &MonsterVoice::ChaseVoice)
        .field("StrideLength", &MonsterVoice::StrideLength)
        .field("Pitch", &MonsterVoice::Pitch)
        .field("StepVolume", &MonsterVoice::StepVolume)
        .field("ChaseStepVolume", &MonsterVoice::ChaseStepVolume)
        .field("WanderEvery", &MonsterVoice::WanderEvery)
        .field("ChaseEvery", &MonsterVoice::ChaseEvery);
}
