#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent; world values derived.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& r);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDeg(degrees)); }
    Vec3 localEulerAngles() const { return toEulerDeg(localRotation_); }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return toEulerDeg(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerDeg(degrees)); }
    /// World scale, ignoring any shear from rotated non-uniform parents.
    Vec3 lossyScale() const;

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    Vec3 forward() const { return glm::normalize(rotation() * kForward); }
    Vec3 right() const { return glm::normalize(rotation() * kRight); }
    Vec3 up() const { return glm::normalize(rotation() * kUp); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    /// Turns the object so that forward points at `target`.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

    /// Bumped on every change of this transform or an ancestor's; lets other modules notice moves.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class World;
    void markDirty();

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t version_ = 0;
};

}  // namespace engine
