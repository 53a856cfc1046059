#include "engine/input/StickShape.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine {
namespace {

TEST(StickShape, ADeadZoneThenACurveFromItsEdgeToTheRim) {
    const StickShape shape{0.2f, 2.0f};
    struct Case {
        glm::vec2 raw;
        float length;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.0f},       {{0.15f, 0.1f}, 0.0f},  // drift inside the dead zone
        {{0.2f, 0.0f}, 0.0f},       {{0.6f, 0.0f}, 0.25f},  // half the travel beyond it: a quarter
        {{0.0f, -1.0f}, 1.0f},      {{1.0f, 1.0f}, 1.0f},   // a diagonal past the rim is capped
        {{-0.3f, 0.4f}, 0.140625f},
    };
    for (const Case& c : cases) {
        const glm::vec2 out = shape.apply(c.raw);
        EXPECT_NEAR(glm::length(out), c.length, 1e-5f) << c.raw.x << "," << c.raw.y;
        if (c.length > 0.0f) {
            EXPECT_NEAR(glm::dot(glm::normalize(out), glm::normalize(c.raw)), 1.0f, 1e-5f)
                << "same direction";
        }
    }
    EXPECT_FLOAT_EQ(shape.apply(-0.6f), -0.25f);
    EXPECT_FLOAT_EQ((StickShape{1.0f, 2.0f}.apply(1.0f)), 0.0f) << "a dead zone of the whole travel";
}

}  // namespace
}  // namespace engine
