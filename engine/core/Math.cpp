#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {

// p * (a turn about one basis axis, of half-angle cosine c and sine s). That turn's quaternion is
// zero about the other two axes: the products with those zeros add nothing to any sum they are in
// (a nonzero value plus or minus zero is itself), so they are left out, and every sum keeps the
// order of the full product's.
Quat turnedAboutX(const Quat& p, float c, float s) {
    return Quat(p.w * c - p.x * s, p.w * s + p.x * c, p.y * c + p.z * s, p.z * c - p.y * s);
}
Quat turnedAboutY(const Quat& p, float c, float s) {
    return Quat(p.w * c - p.y * s, p.x * c - p.z * s, p.w * s + p.y * c, p.z * c + p.x * s);
}
Quat turnedAboutZ(const Quat& p, float c, float s) {
    return Quat(p.w * c - p.z * s, p.x * c + p.y * s, p.y * c - p.x * s, p.w * s + p.z * c);
}

}  // namespace

Quat eulerDeg(const Vec3& d) {
    // A turn of 0 is the identity, and a product with the identity is exact: most poses turn a
    // part about one or two axes, so only the turns there are worked out.
    Quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    auto turn = [&](float degrees, const Vec3& axis, Quat (*turned)(const Quat&, float, float)) {
        if (degrees == 0.0f) return;
        if (!any) {
            q = glm::angleAxis(glm::radians(degrees), axis);
            any = true;
            return;
        }
        const float half = glm::radians(degrees) * 0.5f;
        q = turned(q, std::cos(half), std::sin(half));
    };
    turn(d.y, kUp, turnedAboutY);
    turn(d.x, kRight, turnedAboutX);
    turn(d.z, Vec3(0.0f, 0.0f, 1.0f), turnedAboutZ);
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
