/*
 * Moves an upright capsule by sweeping it through the physics world and correcting its path at
 * each hit. A step first pushes the capsule out of overlaps, then walks, then either falls or
 * snaps to the ground, and last derives the velocity from the distance covered. Walking, rising
 * and falling share one slide routine, while a separate downward sweep finds footing. The grounded
 * flag and vertical speed carry over between steps and decide which of these phases run.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

constexpr int kSlideIterations = 5;

}  // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const Settings& settings)
    : world_(world), settings_(settings) {}

// A surface is standable when its normal's y is at least this cosine: 50 degrees gives about 0.64.
// The clamp at 89 degrees keeps the limit above zero, so a vertical wall never counts as ground.
float CharacterMotor::minGroundNormalY() const {
    return std::cos(glm::radians(std::clamp(settings_.maxSlopeDeg, 0.0f, 89.0f)));
}

bool CharacterMotor::teleport(const glm::vec3& feet) {
    if (!finite(feet)) return false;
    position_ = feet;
    velocity_ = glm::vec3(0.0f);
    verticalSpeed_ = 0.0f;
    grounded_ = false;
    return true;
}

// Advances to each hit and redirects the remainder along the surface, for at most kSlideIterations
// sweeps. It changes no member; the caller decides whether to take the resulting position.
CharacterMotor::SlideResult CharacterMotor::slide(glm::vec3 feet, glm::vec3 move, bool walking) const {
    SlideResult r{feet};
    const glm::vec3 lift(0.0f, settings_.height * 0.5f, 0.0f);
    glm::vec3 firstPlane(0.0f);
    bool havePlane = false;
    const glm::vec3 intended = move;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float dist = glm::length(move);
        if (dist < 1e-6f) break;
        const glm::vec3 dir = move / dist;
        auto hit = world_.sweepCapsule(settings_.radius, settings_.height, r.position + lift,
                                       r.position + lift + move, mask_, self_);
        if (!hit) {
            r.position += move;
            break;
        }
        // Stops short by the skin: a 1 unit move hit at fraction 0.5 travels 0.49 with a skin of
        // 0.01, leaving 0.51 to redirect.
        const float travel = std::max(0.0f, hit->fraction * dist - settings_.skin);
        r.position += dir * travel;
        glm::vec3 n = hit->normal;
        if (n.y >= minGroundNormalY()) {
            r.hitGround = true;
            r.ground = hit->body;
        }
        if (n.y < -0.3f) r.hitCeiling = true;
        // While walking, a surface too steep to stand on is a wall: never climb it.
        if (walking && n.y < minGroundNormalY()) {
            // Flattening the normal makes the slide purely sideways; a normal with no horizontal
            // part, such as a level ceiling, gives no direction and ends the move.
            n.y = 0.0f;
            const float l = glm::length(n);
            if (l < 1e-4f) break;
            n /= l;
        }
        glm::vec3 rest = move - dir * travel;
        if (havePlane && glm::dot(firstPlane, n) < 0.999f) {
            // Two planes: only the crease between them is free.
            glm::vec3 crease = glm::cross(firstPlane, n);
            const float cl = glm::length(crease);
            if (cl < 1e-4f) break;
            crease /= cl;
            rest = crease * glm::dot(rest, crease);
        } else {
            rest -= n * glm::dot(rest, n);
        }
        firstPlane = n;
        havePlane = true;
        // Never slide back against the wanted direction (that jitters in corners).
        if (glm::dot(rest, intended) <= 0.0f) break;
        move = rest;
    }
    return r;
}

// Looks for standable ground within `distance` below `feet`. On failure, `landed` and `ground` are
// left untouched.
bool CharacterMotor::sweepDown(const glm::vec3& feet, float distance, glm::vec3& landed,
                               PhysicsWorld::BodyId* ground) const {
    // A flat foot a little narrower than the capsule: standing over an edge, the round bottom of
    // the capsule meets the edge at a steep angle, while the foot finds the top surface.
    const float footRadius = settings_.radius * 0.9f;
    const float footHeight = std::min(settings_.radius, settings_.height * 0.5f);
    const glm::vec3 from = feet + glm::vec3(0.0f, footHeight * 0.5f + settings_.skin, 0.0f);
    const float reach = distance + settings_.skin;
    auto hit =
        world_.sweepCylinder(footRadius, footHeight, from, from - glm::vec3(0.0f, reach, 0.0f), mask_, self_);
    if (!hit || hit->normal.y < minGroundNormalY()) return false;
    if (ground) *ground = hit->body;
    // The sweep starts one skin above the feet and must end one skin above the ground, hence skin
    // twice. With skin 0.01 and ground 0.1 below, the foot travels 0.11 and the feet drop 0.09.
    landed = feet + glm::vec3(0.0f, settings_.skin - hit->fraction * reach + settings_.skin, 0.0f);
    if (landed.y > feet.y) landed.y = feet.y;
    return true;
}

// Repeats because leaving one body may push the capsule into another; the extra skin leaves a gap
// for the sweeps that follow.
void CharacterMotor::depenetrate() {
    const glm::vec3 lift(0.0f, settings_.height * 0.5f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 push =
            world_.capsulePenetration(settings_.radius, settings_.height, position_ + lift, mask_, self_);
        const float l = glm::length(push);
        if (l < 1e-5f) return;
        position_ += push + push / l * settings_.skin;
    }
}

void CharacterMotor::step(float dt, const glm::vec3& walk, float jumpSpeed) {
    // Written as a negation so that NaN is refused too; it also guards the division by dt at the
    // end.
    if (!(dt > 0.0f)) return;
    const glm::vec3 start = position_;
    depenetrate();

    glm::vec3 horizontal(walk.x, 0.0f, walk.z);
    if (!finite(horizontal)) horizontal = glm::vec3(0.0f);
    horizontal *= dt;

    bool jumped = false;
    if (grounded_ && jumpSpeed > 0.0f && std::isfinite(jumpSpeed)) {
        verticalSpeed_ = jumpSpeed;
        // Clearing this before wasGrounded is read skips both the step climb and the ground snap,
        // which would pull the jump back down.
        grounded_ = false;
        jumped = true;
    }
    const bool wasGrounded = grounded_;

    if (glm::dot(horizontal, horizontal) > 1e-12f) {
        SlideResult flat = slide(position_, horizontal, true);
        glm::vec3 best = flat.position;
        if (wasGrounded && settings_.stepHeight > 0.0f) {
            // Try the same move lifted by the step height, then settle back down onto the step.
            const SlideResult up = slide(position_, glm::vec3(0.0f, settings_.stepHeight, 0.0f), false);
            const SlideResult across = slide(up.position, horizontal, true);
            glm::vec3 landed;
            const float drop = (up.position.y - position_.y) + settings_.skin * 2.0f;
            if (sweepDown(across.position, drop, landed)) {
                auto along = [&](const glm::vec3& p) {
                    const glm::vec3 d(p.x - position_.x, 0.0f, p.z - position_.z);
                    return glm::dot(d, d);
                };
                // The lifted path wins only when it gets farther horizontally, so a wall higher
                // than the step leaves the flat result in place.
                if (along(landed) > along(flat.position) + 1e-6f) best = landed;
            }
        }
        position_ = best;
    }

    if (!grounded_) {
        verticalSpeed_ = std::max(verticalSpeed_ - settings_.gravity * dt, -settings_.terminalSpeed);
        const SlideResult fall = slide(position_, glm::vec3(0.0f, verticalSpeed_ * dt, 0.0f), false);
        position_ = fall.position;
        // Ground touched while still rising does not count as a landing, so a jump beginning
        // beside a slope is not cancelled.
        if (verticalSpeed_ <= 0.0f && fall.hitGround) {
            grounded_ = true;
            ground_ = fall.ground;
            verticalSpeed_ = 0.0f;
        } else if (verticalSpeed_ > 0.0f && fall.hitCeiling) {
            verticalSpeed_ = 0.0f;
        }
    }

    // Keeps a walker on descending steps and slopes. If nothing standable is in reach, the fall
    // starts from zero vertical speed on the next step.
    if (wasGrounded && !jumped) {
        glm::vec3 landed;
        if (sweepDown(position_, settings_.stepHeight + settings_.skin * 2.0f, landed, &ground_)) {
            position_ = landed;
            grounded_ = true;
            verticalSpeed_ = 0.0f;
        } else {
            grounded_ = false;
        }
    }

    velocity_ = (position_ - start) / dt;
}

}  // namespace engine
