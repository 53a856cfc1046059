#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat eulerDeg(const Vec3& d) {
    // A turn of 0 is the identity, and a product with the identity is exact: most poses turn a
    // part about one or two axes, so only the turns there are worked out.
    Quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    auto turn = [&](float degrees, const Vec3& axis) {
        if (degrees == 0.0f) return;
        const Quat r = glm::angleAxis(glm::radians(degrees), axis);
        q = any ? q * r : r;
        any = true;
    };
    turn(d.y, kUp);
    turn(d.x, kRight);
    turn(d.z, Vec3(0.0f, 0.0f, 1.0f));
    return glm::normalize(q);
}

Vec3 toEulerDeg(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const Mat4 m = glm::toMat4(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(pitch) in column-major (column 2, row 1).
    const float sp = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sp);
    float yaw;
    float roll;
    if (std::abs(sp) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)};
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine
