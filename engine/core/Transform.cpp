/*
 * Keeps a cached world matrix per transform and rebuilds it lazily. Setters store a local value
 * and mark the transform and its subtree dirty; localToWorld() later recomputes through whichever
 * ancestors are dirty too. World-space setters first convert into the parent's space, then go
 * through the local ones. Versions come from one counter shared by all transforms, which lets an
 * open burst skip subtrees it has already marked.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TransformChangeBurst.h"

namespace engine {

namespace {
uint64_t gTransformVersion = 0;
// The last version given out before the outermost burst of changes began, and how many are open.
uint64_t gBurstAfter = 0;
int gBursts = 0;
}  // namespace

TransformChangeBurst::TransformChangeBurst() {
    // A nested burst keeps the outer mark, so transforms marked earlier in the outer burst still
    // count as marked.
    if (gBursts++ == 0) gBurstAfter = gTransformVersion;
}

TransformChangeBurst::~TransformChangeBurst() {
    --gBursts;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    // Marked already in this burst, and not read since (a read of anything below would have
    // brought this one up to date too): so is everything below it.
    if (gBursts > 0 && worldDirty_ && version_ > gBurstAfter) return;
    worldDirty_ = true;
    version_ = ++gTransformVersion;
    for (GameObject* c : owner_.children()) c->transform().markDirty();
}

uint64_t Transform::version() const {
    return version_;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: unrotated, with scale 2 and
        // position (5,0,0), local (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    // Composed from quaternions, not taken from the matrix, so scale cannot distort it.
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at this position gives no direction to normalize, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    Vec3 up = worldUp;
    if (std::abs(glm::dot(glm::normalize(dir), glm::normalize(up))) > 0.9999f) up = Vec3(0.0f, 0.0f, 1.0f);
    setRotation(glm::quatLookAtRH(glm::normalize(dir), up));
}

}  // namespace engine
