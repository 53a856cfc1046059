/*
 * Turns the character's measured motion into step and landing sounds. Each Update either records a
 * fall while airborne, settles a landing, or adds the ground covered to a distance that triggers a
 * step once it reaches a full stride. The collider underfoot picks the cue, and PlayCue announces
 * it to listeners before playing it with slight random variation.
 */
#include "game/player/PlayerFootsteps.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/Collider.h"
#include "game/utils/SoundUtils.h"

namespace {
// How far into a stride the first step of a walk falls: soon after setting off, not at once.
constexpr float kFirstStep = 0.6f;
}  // namespace

std::string PlayerFootsteps::CueOf(std::string_view surface) {
    return "sfx_step_" + std::string(surface);
}

void PlayerFootsteps::Awake() {
    MonoBase::Awake();
    if (!Movement) Movement = gameObject().getComponent<engine::CharacterMovement>();
    // Starts part of the way into a stride: with 1.8 and 0.6 the count begins at 1.08, so the
    // first step comes after 0.72 metres.
    _walked = StrideLength * kFirstStep;
}

std::string PlayerFootsteps::SurfaceUnderfoot() {
    const engine::CharacterMovement* movement = Movement.get();
    const engine::Collider* ground = movement ? movement->groundCollider() : nullptr;
    if (!ground) return {};
    // A collider without a surface name leaves the remembered one in place, so a step from asphalt
    // onto an unnamed kerb still sounds like asphalt.
    if (!ground->surface.empty()) _lastSurface = ground->surface;
    return _lastSurface.empty() ? DefaultSurface : _lastSurface;
}

void PlayerFootsteps::Update() {
    const engine::CharacterMovement* movement = Movement.get();
    const float dt = float(world().time().deltaTime);
    if (!movement || dt <= 0.0f) return;
    const engine::Vec3 velocity = movement->velocity();
    if (!movement->isGrounded()) {
        _airborne = true;
        // Keeps the greatest downward speed of the whole flight, because the landing is judged
        // later, on the first grounded frame. Upward motion gives a negative value and never
        // raises it.
        _fallSpeed = std::max(_fallSpeed, -velocity.y);
        return;
    }
    if (_airborne) {
        _airborne = false;
        // A landing slower than LandSpeed makes no sound of its own and goes on below as ordinary
        // walking, with the distance from before the jump still counted.
        const bool fell = _fallSpeed >= LandSpeed;
        _fallSpeed = 0.0f;
        if (fell) {
            PlayCue(kLandCue, 1.0f);
            PlayCue(CueOf(SurfaceUnderfoot()), 1.0f);
            _walked = 0.0f;
            return;
        }
    }
    const float speed = glm::length(engine::Vec2(velocity.x, velocity.z));
    if (speed < MinSpeed) {
        // Standing still rewinds to the starting point, so each new walk has the same short lead
        // to its first step.
        _walked = StrideLength * kFirstStep;
        return;
    }
    _walked += speed * dt;
    if (_walked < StrideLength) return;
    // Carries the overshoot into the next stride, 1.9 leaving 0.1, which keeps the rhythm even. A
    // frame that covers several strides still plays one step.
    _walked = std::fmod(_walked, StrideLength);
    // A run lands harder than a walk.
    PlayCue(CueOf(SurfaceUnderfoot()), std::clamp(0.55f + 0.05f * speed, 0.55f, 1.0f));
}

void PlayerFootsteps::PlayCue(std::string_view cue, float volume) {
    // Listeners get the cue even when there is no source or the sound is switched off, so this
    // must stay ahead of the return below.
    SoundUtils::CueCallback.Invoke(cue);
    engine::AudioSource* source = Source.get();
    if (!source || !_sound.IsOn(world())) return;
    const float pitch = _random.range(1.0f - PitchSpread, 1.0f + PitchSpread);
    source->playOneShot(engine::AudioClipRef{std::string(cue)}, volume * _random.range(0.85f, 1.0f), pitch);
}

void PlayerFootsteps::Register(engine::TypeRegistry& r) {
    r.add<PlayerFootsteps>()
        .field("Movement", &PlayerFootsteps::Movement)
        .field("Source", &PlayerFootsteps::Source)
        .field("StrideLength", &PlayerFootsteps::StrideLength)
        .field("MinSpeed", &PlayerFootsteps::MinSpeed)
        .field("LandSpeed", &PlayerFootsteps::LandSpeed)
        .field("DefaultSurface", &PlayerFootsteps::DefaultSurface)
        .field("PitchSpread", &PlayerFootsteps::PitchSpread);
}
