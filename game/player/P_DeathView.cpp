#include "game/player/P_DeathView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformChangeBurst.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaysInBox.h"
#include "engine/render/Camera.h"
#include "game/enemy/Enemy.h"
#include "game/player/P_Controller.h"

namespace {

// Walls, floors and props: what the eye may not pass through.
constexpr std::uint32_t kSolid = 1u;
// How far the eye stays from a wall it backs up against, metres.
constexpr float kWallMargin = 0.2f;
// How far off a monster's axis the eye must be for the way out round it to be searched nearest
// first, metres: far enough that float rounding cannot reorder the costs of two turns.
constexpr float kClearlyOffAxis = 0.05f;
// How far beyond the reach of its rays the box of a search round a monster goes, metres: more than
// any rounding of their ends.
constexpr float kBoxSlack = 0.01f;
// How quickly the eye follows where it should be, per second.
constexpr float kFollow = 10.0f;

float easeOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

float easeIn(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t;
}

// The monster's body as the eye must stay clear of it: its axis, radius and the height of its head.
struct Body {
    engine::Vec3 feet;
    float radius;
    float head;
};

Body bodyOf(Enemy& e) {
    Body b{e.transform().position(), 0.5f, 1.8f};
    if (const auto* c = e.gameObject().getComponent<engine::CapsuleCollider>()) {
        const engine::Vec3 scale = e.transform().lossyScale();
        b.radius = c->radius * std::max(scale.x, scale.z);
        b.head = (c->center.y + c->height * 0.35f) * scale.y;
    }
    return b;
}

engine::Quat lookRotation(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 dir = to - from;
    if (glm::length(dir) < 1e-4f) dir = engine::kForward;
    dir = glm::normalize(dir);
    const engine::Vec3 up = std::abs(dir.y) > 0.999f ? engine::Vec3(0.0f, 0.0f, 1.0f) : engine::kUp;
    return glm::quatLookAtRH(dir, up);
}

}  // namespace

void P_DeathView::Start() {
    if (!Controller) Controller = gameObject().getComponent<P_Controller>();
    if (engine::GameObject* cam = CameraPlayer.get()) {
        _restPosition = cam->transform().localPosition();
        if (const auto* c = cam->getComponent<engine::Camera>()) _fieldOfView = c->fieldOfView;
    }
    if (engine::GameObject* w = Weapons.get()) _weaponsRest = w->transform().localPosition();
}

void P_DeathView::LateUpdate() {
    P_Controller* c = Controller.get();
    if (!c) return;
    if (c->IsDeath && !_dead) Begin(c->CaughtBy());
    if (!c->IsDeath && _dead) Restore();
    if (!_dead) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    _elapsed += dt;
    // Lowered, the weapons stay put: left alone then, rather than marked as moved every frame.
    if (engine::GameObject* w = Weapons.get()) {
        const engine::Vec3 lowered =
            _weaponsRest + engine::Vec3(0.0f, -0.4f * easeOut(_elapsed / 0.3f), 0.1f);
        if (w->transform().localPosition() != lowered) w->transform().setLocalPosition(lowered);
    }
    if (_caught)
        Caught(dt);
    else
        Fall(dt);
}

void P_DeathView::Begin(Enemy* caughtBy) {
    _dead = true;
    _caught = caughtBy != nullptr;
    _caughtBy = caughtBy;
    _elapsed = 0.0f;
    if (engine::GameObject* cam = CameraPlayer.get()) {
        _startRotation = cam->transform().rotation();
        _eye = cam->transform().position();
    }
}

void P_DeathView::Caught(float dt) {
    engine::GameObject* cam = CameraPlayer.get();
    if (!cam) return;
    engine::Transform& t = cam->transform();
    const engine::Vec3 rest = transform().transformPoint(_restPosition);
    // The monster that caught the player while it stands; after it is gone, the last look holds.
    Enemy* monster = _caughtBy.get();
    engine::Vec3 head = _eye + t.forward();
    if (monster) {
        const Body b = bodyOf(*monster);
        head = b.feet + engine::Vec3(0.0f, b.head, 0.0f);
    }
    // The lunge: a quick push towards the monster as the sting hits, then a slower pull back.
    const float s = (_elapsed - LungeAt) / 0.3f;
    float push = 0.0f;
    if (s > 0.0f && s < 1.0f) push = s < 0.25f ? easeOut(s / 0.25f) : 1.0f - easeOut((s - 0.25f) / 0.75f);
    engine::Vec3 toward = head - rest;
    toward.y = 0.0f;
    if (glm::length(toward) > 1e-3f) toward = glm::normalize(toward);
    const engine::Vec3 wanted = rest + toward * (Lunge * push) + Shake(LungeAt, 0.05f);
    _eye += (wanted - _eye) * (push > 0.0f ? 1.0f : std::min(1.0f, kFollow * dt));
    _eye = KeepClear(_eye);
    // The eye's place and then its turn, each of which moves everything the camera holds.
    const engine::TransformChangeBurst move;
    t.setPosition(_eye);

    const engine::Quat look = lookRotation(_eye, head);
    engine::Quat view = glm::slerp(_startRotation, look, easeOut(_elapsed / TurnTime));
    // The jolt rolls and tips the view for a moment.
    const float j = _elapsed - LungeAt;
    if (j > 0.0f) {
        const float kick = std::exp(-j * 6.0f) * std::sin(j * 30.0f);
        view = view * engine::eulerDeg(engine::Vec3(6.0f * kick, 0.0f, 9.0f * kick));
    }
    t.setRotation(view);
    if (auto* c = cam->getComponent<engine::Camera>()) {
        const float zoom = j > 0.0f ? 0.22f * std::exp(-j * 4.0f) : 0.0f;
        c->fieldOfView = _fieldOfView * (1.0f - zoom);
    }
}

void P_DeathView::Fall(float) {
    engine::GameObject* cam = CameraPlayer.get();
    if (!cam) return;
    engine::Transform& t = cam->transform();
    // Down into the dark: the view drops and tips over, and the landing jolts it.
    constexpr float kFallTime = 0.7f;
    const float f = easeIn(_elapsed / kFallTime);
    t.setLocalPosition(_restPosition + engine::Vec3(0.0f, -0.9f * f, 0.0f) + Shake(kFallTime, 0.06f));
    const engine::Quat tipped = engine::eulerDeg(engine::Vec3(-55.0f * f, 0.0f, 28.0f * f));
    t.setRotation(glm::slerp(_startRotation, transform().rotation() * tipped, f));
}

engine::Vec3 P_DeathView::Shake(float at, float strength) const {
    const float j = _elapsed - at;
    if (j <= 0.0f) return engine::Vec3(0.0f);
    const float fade = std::exp(-j * 7.0f) * strength;
    return fade * engine::Vec3(std::sin(j * 71.0f), std::sin(j * 53.0f + 1.3f), std::sin(j * 61.0f + 2.1f));
}

engine::Vec3 P_DeathView::KeepClear(engine::Vec3 eye) const {
    // Only the eye moves here, and it has no body: one look at the monsters and the colliders
    // serves both rounds and every ray.
    std::vector<Body> monsters;
    for (Enemy* e : world().findObjectsOfType<Enemy>()) monsters.push_back(bodyOf(*e));
    const engine::Physics::QueryBurst rays;
    // The walls round each monster, as the first round found them round its axis.
    std::vector<std::unique_ptr<engine::RaysInBox>> wallsRound(monsters.size());
    std::vector<engine::Vec3> wallsAxis(monsters.size());
    // Twice round, so that a step away from one monster that brings the eye near another is undone.
    // The monster whose search last moved the eye, when that found a clear way out: the eye stands
    // on the edge of its reach, where a second search would put it again.
    std::size_t lastCleared = monsters.size();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            if (round > 0 && i == lastCleared) break;
            const Body& b = monsters[i];
            const float clear = b.radius + Reach;
            engine::Vec3 away = eye - b.feet;
            away.y = 0.0f;
            const float d = glm::length(away);
            if (d >= clear) continue;
            // Out along the line from the monster, or round it where a wall stands in the way.
            const engine::Vec3 axis(b.feet.x, eye.y, b.feet.z);
            const engine::Vec3 first = d > 1e-3f ? away / d : engine::Vec3(0.0f, 0.0f, 1.0f);
            engine::Vec3 best = eye;
            float bestCost = 1e9f;
            // The turns come in growing steps, each to the left and then to the right; with the eye
            // off the monster's axis, every wider step costs clearly more than a narrower one, so
            // the search ends with the step of the first clear way out (both of its sides).
            const bool widerCostsMore = d >= kClearlyOffAxis;
            // Every ray of the search stays within this box, which holds the walls it can meet.
            const float span = clear + kWallMargin + kBoxSlack;
            if (!wallsRound[i] || wallsAxis[i] != axis) {
                wallsRound[i].reset();
                wallsRound[i] =
                    std::make_unique<engine::RaysInBox>(axis - engine::Vec3(span, kBoxSlack, span),
                                                        axis + engine::Vec3(span, kBoxSlack, span), kSolid);
                wallsAxis[i] = axis;
            }
            const engine::RaysInBox& walls = *wallsRound[i];
            int clearStep = -1;
            for (int k = 0; k < 16; ++k) {
                const int step = (k + 1) / 2;
                if (widerCostsMore && clearStep >= 0 && step > clearStep) break;
                const float a = 3.14159265f * float(step) / 8.0f * (k % 2 ? 1.0f : -1.0f);
                const engine::Vec3 dir(first.x * std::cos(a) - first.z * std::sin(a), 0.0f,
                                       first.x * std::sin(a) + first.z * std::cos(a));
                // A wall nearer than the edge of the reach (and the margin kept from it) blocks the way.
                if (walls.hitsNearer(axis, dir, clear + kWallMargin, clear * 0.999f + kWallMargin)) continue;
                if (clearStep < 0) clearStep = step;
                const engine::Vec3 candidate = axis + dir * clear;
                const float cost = glm::length(candidate - eye);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = candidate;
                }
                if (k == 0) break;  // straight out is free: take it
            }
            lastCleared = i;
            if (bestCost >= 1e9f) {
                // Hemmed in all round: rise over the monster's head rather than stay inside it.
                best = engine::Vec3(eye.x, b.feet.y + b.head + b.radius + 0.3f, eye.z);
                lastCleared = monsters.size();
            }
            eye = best;
        }
    }
    return eye;
}

void P_DeathView::Restore() {
    _dead = false;
    _elapsed = 0.0f;
    _caught = false;
    _caughtBy.reset();
    engine::GameObject* cam = CameraPlayer.get();
    if (!cam) return;
    const engine::Vec3 seen = cam->transform().forward();
    cam->transform().setLocalPosition(_restPosition);
    if (auto* c = cam->getComponent<engine::Camera>()) c->fieldOfView = _fieldOfView;
    if (engine::GameObject* w = Weapons.get()) w->transform().setLocalPosition(_weaponsRest);
    // Alive again facing the way the dead one looked, level enough to walk on.
    P_Controller* controller = Controller.get();
    if (engine::FirstPersonCharacter* ch = controller ? controller->Character.get() : nullptr) {
        ch->setYaw(glm::degrees(std::atan2(-seen.x, -seen.z)));
        ch->setPitch(std::clamp(glm::degrees(std::asin(std::clamp(seen.y, -1.0f, 1.0f))), -30.0f, 30.0f));
    }
}

void P_DeathView::Register(engine::TypeRegistry& r) {
    r.add<P_DeathView>()
        .field("Controller", &P_DeathView::Controller)
        .field("CameraPlayer", &P_DeathView::CameraPlayer)
        .field("Weapons", &P_DeathView::Weapons)
        .field("TurnTime", &P_DeathView::TurnTime)
        .field("LungeAt", &P_DeathView::LungeAt)
        .field("Lunge", &P_DeathView::Lunge)
        .field("Reach", &P_DeathView::Reach);
}
