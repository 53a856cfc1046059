/*
 * Limits the bot to what a player could see and hear. Each update() looks for monsters, listens
 * for their sounds and stores both in a timed snapshot; recalled() hands back an older one, which
 * is how reaction time comes about. Item memory is kept apart from the snapshots, so it is current
 * and not delayed. Body, camera and sight range are found once in the constructor; without a body,
 * update() does nothing and the position and angle getters return defaults.
 */
#include "bot/Perception.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayQuery.h"
#include "engine/render/Atmosphere.h"

namespace bot {
namespace {

using engine::Vec3;

// Layer numbers serve as bit positions in the query masks, so they must agree with the layers the
// game's objects carry.
constexpr int kPlayerLayer = 8;
constexpr int kItemLayer = 9;
constexpr int kMonsterLayer = 10;
constexpr const char* kPlayerTag = "Player";
constexpr const char* kMonsterTag = "Enemy";
/// Seconds of snapshots kept: more than the slowest reaction.
constexpr double kMemory = 1.0;
/// A heard direction keeps its error this long before the ear settles on another.
constexpr double kBearingHold = 0.8;
/// Within this reach of a remembered item the bot has walked through it.
constexpr float kTouched = 1.0f;
/// Heights of a monster's body the eye looks for: chest and head.
constexpr float kBodyHeights[] = {1.2f, 2.1f};

float degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

/// The tagged object `o` belongs to, itself or an ancestor.
engine::GameObject* taggedOwner(engine::GameObject* o, const char* tag) {
    for (; o; o = o->parent())
        if (o->compareTag(tag)) return o;
    return nullptr;
}

// One animator in the state is enough, wherever it sits below the monster; a monster without
// animators never counts as dying.
bool isDying(engine::GameObject& monster) {
    std::vector<engine::Animator*> animators;
    monster.getComponentsInChildren(animators);
    for (const engine::Animator* a : animators)
        if (a->isInState("Die")) return true;
    return false;
}

}  // namespace

// The player must already be in the world, since the body is not looked for again. The same seed
// gives the same series of hearing errors.
Perception::Perception(engine::World& world, std::uint64_t seed) : world_(world), random_(seed) {
    // The air of the map, else of the scene.
    engine::Environment scene;
    // A scene file that is missing or has no settings leaves the default fog density in place.
    if (auto settings = world.resources().loadJson("scenes/" + world.activeSceneName()); settings.ok())
        if (const nlohmann::json* j = settings.value(); j->contains("settings"))
            scene.fogDensity = (*j)["settings"].value("fogDensity", scene.fogDensity);
    sightRange_ = sightThroughFog(engine::currentEnvironment(world, scene).fogDensity);
    for (engine::FirstPersonCharacter* c : world.findObjectsOfType<engine::FirstPersonCharacter>()) {
        if (!c->gameObject().compareTag(kPlayerTag)) continue;
        body_ = &c->gameObject();
        camera_ = c->camera.get();
        break;
    }
}

Vec3 Perception::feet() const {
    return body_ ? body_->transform().position() : Vec3(0.0f);
}

Vec3 Perception::eye() const {
    if (camera_) return camera_->transform().position();
    return feet() + Vec3(0.0f, 1.6f, 0.0f);
}

float Perception::yaw() const {
    const auto* c = body_ ? body_->getComponent<engine::FirstPersonCharacter>() : nullptr;
    return c ? c->yaw() : 0.0f;
}

float Perception::pitch() const {
    const auto* c = body_ ? body_->getComponent<engine::FirstPersonCharacter>() : nullptr;
    return c ? c->pitch() : 0.0f;
}

float Perception::walkSpeed() const {
    const auto* c = body_ ? body_->getComponent<engine::FirstPersonCharacter>() : nullptr;
    return c ? c->maxWalkSpeed() : 0.0f;
}

Vec3 Perception::viewForward() const {
    if (camera_) return camera_->transform().forward();
    const float y = glm::radians(yaw());
    // Level view from yaw alone: yaw 0 looks along -Z and yaw 90 along -X.
    return {-std::sin(y), 0.0f, -std::cos(y)};
}

std::optional<Vec3> Perception::aimOrigin() const {
    if (!body_) return std::nullopt;
    std::vector<engine::RayQuery*> aims;
    body_->getComponentsInChildren(aims);
    if (aims.empty()) return std::nullopt;
    return aims.front()->transform().position();
}

// How far the gun's direction is turned from the view's, as yaw and pitch in degrees; zero when
// there is no body or no ray query on it.
engine::Vec2 Perception::aimOffset() const {
    if (!body_) return engine::Vec2(0.0f);
    std::vector<engine::RayQuery*> aims;
    body_->getComponentsInChildren(aims);
    if (aims.empty()) return engine::Vec2(0.0f);
    // The inverse of the yaw formula in viewForward(). The clamp matters because rounding can push
    // a unit vector's y just past 1, where asin gives no number.
    auto angles = [](const Vec3& f) {
        return engine::Vec2(degrees(std::atan2(-f.x, -f.z)),
                            degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))));
    };
    const engine::Vec2 aim = angles(aims.front()->transform().forward());
    const engine::Vec2 view = angles(viewForward());
    // Wraps the yaw difference to the short way round: 179 against -179 is -2, not 358.
    return {std::remainder(aim.x - view.x, 360.0f), aim.y - view.y};
}

bool Perception::hudShows(std::string_view path) const {
    const engine::GameObject* o = world_.find(path);
    return o && o->activeInHierarchy();
}

bool Perception::inCone(const Vec3& eye, const Vec3& forward, const Vec3& target) {
    const Vec3 d = target - eye;
    const float len = glm::length(d);
    // A target at the eye itself has no direction; it counts as seen, which also avoids dividing
    // by zero.
    if (len < 1e-4f) return true;
    const float cosHalf = std::cos(glm::radians(kViewCone / 2.0f));
    return glm::dot(d / len, glm::normalize(forward)) >= cosHalf;
}

// Solves exp(-density * d) = kFogSight for d, so doubling the density halves the range until the
// cap applies. The negated test also sends a density that is not a number to the cap.
float Perception::sightThroughFog(float density) {
    if (!(density > 0.0f)) return kSightRange;
    return std::min(kSightRange, std::log(1.0f / kFogSight) / density);
}

// Inverse distance falloff: with minimum 2, maximum 50 and rolloff 1, a distance of 10 gives 2 /
// (2 + 8) = 0.2. Past the maximum the gain stops falling but does not drop to zero. The floor of
// 0.01 keeps the divisor above zero.
float Perception::distanceGain(float distance, float minDistance, float maxDistance, float rolloff) {
    const float ref = std::max(minDistance, 0.01f);
    const float far = std::max(maxDistance, ref);
    const float d = std::clamp(distance, ref, far);
    return ref / (ref + rolloff * (d - ref));
}

bool Perception::lineOfSight(const Vec3& from, const Vec3& to) const {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-3f) return true;
    // Walls, props and the ground stop the eye; bodies, items and trigger volumes do not.
    const std::uint32_t mask = ~((1u << kPlayerLayer) | (1u << kItemLayer) | (1u << kMonsterLayer));
    const auto hit = engine::Physics::raycast(from, d / len, len, mask, false);
    // A hit in the last 0.3 units does not block: over a distance of 10, a wall at 9.8 is let
    // through and one at 9.6 is not.
    return !hit || hit->distance >= len - 0.3f;
}

// Asks about a figure standing at the given feet, and tests the chest only, while look() also
// tries the head. The ray comes last, after the cheaper tests.
bool Perception::wouldSee(const Vec3& feet) const {
    const Vec3 from = eye();
    const Vec3 chest = feet + Vec3(0.0f, kBodyHeights[0], 0.0f);
    return glm::length(chest - from) < sightRange_ && inCone(from, viewForward(), chest) &&
           lineOfSight(from, chest);
}

// Leaves out the view cone, so a point behind the bot can pass.
bool Perception::clearView(const Vec3& point) const {
    const Vec3 from = eye();
    return glm::length(point - from) < sightRange_ && lineOfSight(from, point);
}

void Perception::update(double now) {
    if (!body_) return;
    Snapshot s;
    s.time = now;
    look(s);
    listen(s, now);
    lookForItems();
    // Times must not go backwards, as pruning and recalled() rely on the order. The front goes
    // only when the next snapshot is itself a full memory old: at 10.0, with 8.9, 8.99 and 9.02
    // stored, 8.9 is dropped and 8.99 stays to answer a delay of one second.
    history_.push_back(std::move(s));
    while (history_.size() > 1 && history_[1].time <= now - kMemory) history_.pop_front();
}

const Snapshot& Perception::recalled(double delay) const {
    if (history_.empty()) return empty_;
    // The delay counts back from the newest snapshot. The tiny addition lets one that is exactly
    // old enough pass despite rounding. Until the history reaches back that far, the empty
    // snapshot is returned. Use the reference before the next update(), which may drop what it
    // points to.
    const double when = history_.back().time - delay + 1e-9;
    const Snapshot* best = nullptr;
    for (const Snapshot& s : history_)
        if (s.time <= when) best = &s;
    return best ? *best : empty_;
}

void Perception::look(Snapshot& s) {
    const Vec3 from = eye();
    const Vec3 forward = viewForward();
    const auto near = engine::Physics::overlapSphere(from, sightRange_, 1u << kMonsterLayer, true);
    const std::optional<Vec3> muzzle = aimOrigin();
    std::vector<engine::GameObject*> done;
    for (engine::Collider* c : near) {
        engine::GameObject* monster = taggedOwner(&c->gameObject(), kMonsterTag);
        if (!monster || !monster->activeInHierarchy()) continue;
        // A monster can have several colliders in the sphere; it is judged once, whether or not it
        // turns out to be visible.
        if (std::find(done.begin(), done.end(), monster) != done.end()) continue;
        done.push_back(monster);
        const Vec3 base = monster->transform().position();
        // The figure's middle is what its volume encloses, as the eye judges a shape.
        const engine::Collider* volume = monster->getComponent<engine::Collider>();
        if (!volume) volume = c;
        const Vec3 middle = volume->transform().transformPoint(volume->center);
        // Chest first, then head: one visible part is enough, and the break keeps a monster from
        // being listed twice.
        for (float h : kBodyHeights) {
            const Vec3 part = base + Vec3(0.0f, h, 0.0f);
            if (!inCone(from, forward, part) || !lineOfSight(from, part)) continue;
            // Clear to shoot: the eye sees the middle, and nothing stands before the gun's muzzle
            // either (a corner the eye sees past can still stop the shot).
            const bool clear = inCone(from, forward, middle) && lineOfSight(from, middle) &&
                               (!muzzle || lineOfSight(*muzzle, middle));
            s.monsters.push_back(
                {monster, base, middle, glm::length(base - feet()), isDying(*monster), clear});
            break;
        }
    }
}

void Perception::listen(Snapshot& s, double now) {
    const Vec3 ear = eye();
    std::uniform_real_distribution<float> error(-kHearingError, kHearingError);
    for (engine::AudioSource* src : world_.findObjectsOfType<engine::AudioSource>()) {
        // Sounds without a spatial part carry no direction, so they give the bot nothing.
        if (src->spatialBlend <= 0.0f || !(src->isPlaying() || src->isPlayingOneShot())) continue;
        if (!taggedOwner(&src->gameObject(), kMonsterTag)) continue;
        const Vec3 at = src->transform().position();
        const float gain = std::clamp(src->volume, 0.0f, 1.0f) *
                           distanceGain(glm::length(at - ear), src->minDistance, src->maxDistance,
                                        std::min(src->spatialBlend, 1.0f));
        // Gain is compared in decibels, where 0.1 is -20. Zero is turned away first because it has
        // no finite logarithm.
        if (gain <= 0.0f || 20.0f * std::log10(gain) < kHearingThreshold) continue;
        Bearing& b = bearings_[src];
        // An error drawn at 3.0 holds until 3.8, so the heard direction does not jitter from frame
        // to frame.
        if (now >= b.until) b = {error(random_), now + kBearingHold};
        Vec3 d = at - ear;
        d.y = 0.0f;
        if (glm::length(d) < 1e-3f) continue;
        // The angle runs from +Z towards +X, unlike yaw, which starts at -Z. A source due +X is at
        // 90 degrees; an error of 10 makes it 100, or about (0.98, 0, -0.17).
        const float a = std::atan2(d.x, d.z) + glm::radians(b.error);
        s.sounds.push_back({Vec3(std::sin(a), 0.0f, std::cos(a))});
    }
}

void Perception::lookForItems() {
    const Vec3 from = eye();
    const Vec3 forward = viewForward();
    const Vec3 here = feet();
    // Items walked through are taken; an item's place in view with the item gone is forgotten.
    std::erase_if(remembered_, [&](const Remembered& r) {
        const Vec3 flat(r.position.x - here.x, 0.0f, r.position.z - here.z);
        if (glm::length(flat) < kTouched) return true;
        const engine::GameObject* o = r.item.get();
        const bool there = o && o->activeInHierarchy();
        // An item that vanished out of sight stays remembered until the bot looks at its place, as
        // a player would still expect it there.
        return !there && inCone(from, forward, r.position) && lineOfSight(from, r.position);
    });
    // Items glow: they are made out through the fog farther than a dark figure.
    for (engine::Collider* c : engine::Physics::overlapSphere(from, kSightRange, 1u << kItemLayer, true)) {
        engine::GameObject& item = c->gameObject();
        if (!item.activeInHierarchy()) continue;
        const auto known = std::find_if(remembered_.begin(), remembered_.end(),
                                        [&](const Remembered& r) { return r.item.get() == &item; });
        // A known item keeps the position where it was first seen.
        if (known != remembered_.end()) continue;
        const Vec3 at = item.transform().position();
        if (inCone(from, forward, at) && lineOfSight(from, at)) remembered_.push_back({&item, at});
    }
    // Rebuilt on every call, so the plain position list always matches the memory above.
    itemPositions_.clear();
    for (const Remembered& r : remembered_) itemPositions_.push_back(r.position);
}

}  // namespace bot
