/*
 * Moves a model through a short swing by blending between fixed keys. Throw sets the clock to 0
 * and shows the model; Update advances the clock and poses the model, then hides it at the end. A
 * clock of -1 means idle.
 */
#include "game/weapon/GrenadeHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

// The swing's keys: time as a share of the whole, place beside the camera, and turn (degrees).
struct Pose {
    float at;
    engine::Vec3 position;
    engine::Vec3 euler;
};
// Times must rise from 0 to 1 with no two equal, since Update divides by the gap between
// neighbours.
const Pose kSwing[] = {
    {0.0f, {-0.12f, -0.2f, -0.42f}, {12.0f, 8.0f, 15.0f}},    // where the grenade left it
    {0.3f, {-0.09f, -0.21f, -0.52f}, {-10.0f, 4.0f, 5.0f}},   // the arm follows through
    {1.0f, {-0.16f, -0.55f, -0.4f}, {-60.0f, 0.0f, -10.0f}},  // and falls away out of view
};

// The slope is 0 at both ends, so the hand slows as it nears a key and speeds up between keys.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void GrenadeHand::Start() {
    // A throw made before Start keeps its model visible.
    if (engine::GameObject* m = Model.get(); m && !IsThrowing()) m->setActive(false);
}

void GrenadeHand::Throw() {
    _time = 0.0f;
    if (engine::GameObject* m = Model.get()) m->setActive(true);
}

void GrenadeHand::Update() {
    if (!IsThrowing()) return;
    engine::GameObject* m = Model.get();
    _time += static_cast<float>(world().time().deltaTime);
    // A Duration of 0 or less ends the swing at the first update instead of dividing by it.
    const float share = Duration > 0.0f ? _time / Duration : 1.0f;
    if (share >= 1.0f || !m) {
        _time = -1.0f;
        if (m) m->setActive(false);
        return;
    }
    // Finds the pair of keys around share. At 0.2 s of 0.4 s share is 0.5, so k is 1 and f is
    // smooth(0.2 / 0.7), about 0.2.
    std::size_t k = 0;
    while (k + 2 < std::size(kSwing) && share > kSwing[k + 1].at) ++k;
    const Pose& a = kSwing[k];
    const Pose& b = kSwing[k + 1];
    const float f = smooth(std::clamp((share - a.at) / (b.at - a.at), 0.0f, 1.0f));
    m->transform().setLocalPosition(glm::mix(a.position, b.position, f));
    m->transform().setLocalEulerAngles(glm::mix(a.euler, b.euler, f));
}

void GrenadeHand::Register(engine::TypeRegistry& r) {
    r.add<GrenadeHand>().field("Model", &GrenadeHand::Model).field("Duration", &GrenadeHand::Duration);
}
