#pragma once
// Vector math for the whole engine. Right-handed, Y up, forward is -Z (the OpenGL convention).
#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// Rotation from euler angles in degrees: roll about Z, then pitch about X, then yaw about Y.
Quat eulerDeg(const Vec3& degrees);
/// The inverse of eulerDeg, in degrees (yaw and roll in (-180, 180], pitch in [-90, 90]).
Vec3 toEulerDeg(const Quat& q);

bool isFinite(const Vec3& v);

}  // namespace engine
