// Euler angles to rotations: the same rotation, to the bit, whichever of the three turns are zero.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Yaw about up, then pitch about right, then roll about forward's axis, each turn worked out.
Quat composed(const Vec3& d) {
    const Quat yaw = glm::angleAxis(glm::radians(d.y), kUp);
    const Quat pitch = glm::angleAxis(glm::radians(d.x), kRight);
    const Quat roll = glm::angleAxis(glm::radians(d.z), Vec3(0.0f, 0.0f, 1.0f));
    return glm::normalize(yaw * pitch * roll);
}

TEST(EulerAngles, GiveTheComposedTurnsExactlyWhicheverAxesAreStill) {
    const std::vector<Vec3> angles = {
        {0, 0, 0},      {30, 0, 0},   {0, -45, 0},    {0, 0, 12.5f},  {-30, 90, 0},   {17, 0, -8},
        {0, 180, 3.3f}, {6, -33, 41}, {-90, 0, 0.1f}, {359, 0, -359}, {0.001f, 0, 0}, {0, -0.0f, 25},
    };
    for (const Vec3& d : angles) {
        const Quat got = eulerDeg(d), want = composed(d);
        EXPECT_TRUE(got.w == want.w && got.x == want.x && got.y == want.y && got.z == want.z)
            << d.x << ", " << d.y << ", " << d.z;
    }
}

// The same turns, leaving out the still ones, each multiplied in as a whole quaternion.
Quat composedTurning(const Vec3& d) {
    Quat q(1.0f, 0.0f, 0.0f, 0.0f);
    bool any = false;
    for (const auto& [degrees, axis] : {std::pair{d.y, kUp}, {d.x, kRight}, {d.z, Vec3(0.0f, 0.0f, 1.0f)}}) {
        if (degrees == 0.0f) continue;
        const Quat r = glm::angleAxis(glm::radians(degrees), axis);
        q = any ? q * r : r;
        any = true;
    }
    return glm::normalize(q);
}

TEST(EulerAngles, GiveTheComposedTurnsToTheBitOverAGridOfAngles) {
    // Every mix of still, quarter, half and odd turns about the three axes, and their signs.
    const std::vector<float> steps = {0.0f,   90.0f,  -90.0f, 180.0f, 45.0f, -12.5f,
                                      0.001f, 359.0f, 84.0f,  -30.0f, 6.0f};
    int checked = 0;
    for (float x : steps)
        for (float y : steps)
            for (float z : steps) {
                const Vec3 d(x, y, z);
                const Quat got = eulerDeg(d), want = composedTurning(d);
                for (int i = 0; i < 4; ++i)
                    ASSERT_TRUE(got[i] == want[i] && std::signbit(got[i]) == std::signbit(want[i]))
                        << x << ", " << y << ", " << z << " part " << i << ": " << got[i] << " against "
                        << want[i];
                ++checked;
            }
    EXPECT_EQ(checked, 1331);
}

TEST(EulerAngles, ReadBackAsTheAnglesTheyWereMadeFrom) {
    for (const Vec3& d : {Vec3{30, 0, 0}, Vec3{0, -45, 0}, Vec3{-20, 60, 15}, Vec3{0, 0, -70}}) {
        const Vec3 back = toEulerDeg(eulerDeg(d));
        EXPECT_NEAR(back.x, d.x, 1e-3f);
        EXPECT_NEAR(back.y, d.y, 1e-3f);
        EXPECT_NEAR(back.z, d.z, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
