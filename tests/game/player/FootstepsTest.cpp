// The player's footsteps from a character walked by the real physics over floors of every surface:
// the cue of the ground underfoot at a rate that follows the speed, nothing standing still or in
// the air, a thud on landing after a fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerTypes.h"
#include "game/utils/SoundUtils.h"
#include "tests/support/TestSupport.h"

namespace {

class Footsteps : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry& r = engine::TypeRegistry::global();
        engine::registerPhysicsComponents(r);
        registerPlayerTypes(r);
        world = std::make_unique<engine::World>(engine::WorldOptions{test::resourceDir()});
        world->addSubsystem(std::make_unique<engine::PhysicsSystem>());
    }

    /// A floor slab whose top is at `top`, spanning x in [-2, 2] and z in [z0, z1].
    void floor(const std::string& surface, float z0, float z1, float top = 0.0f) {
        engine::GameObject* o = world->createObject("Floor_" + surface);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->size = {4.0f, 1.0f, z1 - z0};
        box->center = {0.0f, top - 0.5f, 0.5f * (z0 + z1)};
        box->surface = surface;
    }

    /// The walker standing at `at`, its steps heard through the cue list.
    void walker(const engine::Vec3& at, float speed) {
        engine::GameObject* o = world->createObject("Walker", nullptr, false);
        o->transform().setPosition(at);
        movement = o->addComponent<engine::CharacterMovement>();
        movement->maxWalkSpeed = speed;
        steps = o->addComponent<PlayerFootsteps>();
        o->setActive(true);
        SoundUtils::CueCallback.Add(steps, [this](std::string_view cue) { cues.emplace_back(cue); });
        test::runFrames(*world, 20);  // settle on the floor
        cues.clear();
    }

    /// Walks forward (towards -Z) for `seconds`.
    void walk(double seconds) {
        movement->setMoveAxes({0.0f, 1.0f});
        test::runFrames(*world, int(seconds * 60));
        movement->setMoveAxes({0.0f, 0.0f});
    }

    int count(const std::string& cue) const { return int(std::count(cues.begin(), cues.end(), cue)); }

    std::unique_ptr<engine::World> world;
    engine::CharacterMovement* movement = nullptr;
    PlayerFootsteps* steps = nullptr;
    std::vector<std::string> cues;
};

TEST_F(Footsteps, EachSurfaceSoundsAsItselfUnderfoot) {
    const std::vector<std::string> surfaces = {"asphalt", "concrete", "gravel", "tiles",
                                               "snow",    "metal",    "grass"};
    // Consecutive strips along the walk, 6 m each, from z = 0 towards -Z.
    for (size_t i = 0; i < surfaces.size(); ++i) floor(surfaces[i], -6.0f * float(i + 1), -6.0f * float(i));
    walker({0.0f, 0.0f, -1.0f}, 4.0f);
    std::vector<std::string> heard;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        SCOPED_TRACE(surfaces[i]);
        // From the start of the strip to just before its end.
        movement->teleport({0.0f, 0.0f, -6.0f * float(i) - 0.5f});
        test::runFrames(*world, 3);
        cues.clear();
        walk(1.25);
        const std::string cue = PlayerFootsteps::CueOf(surfaces[i]);
        EXPECT_EQ(cue, "sfx_step_" + surfaces[i]);
        EXPECT_GE(count(cue), 2) << "5 m walked";
        EXPECT_EQ(count(cue), int(cues.size())) << "only the strip's own steps";
        EXPECT_TRUE(std::filesystem::exists(test::resourceDir() / "sounds" / (cue + ".ogg")));
    }
}

TEST_F(Footsteps, RateFollowsTheSpeedAndStopsWhenStill) {
    floor("asphalt", -80.0f, 5.0f);
    const auto stepsIn = [&](float speed) {
        movement->setMaxWalkSpeed(speed);
        movement->teleport({0.0f, 0.0f, 0.0f});
        test::runFrames(*world, 5);
        cues.clear();
        walk(4.0);
        return int(cues.size());
    };
    walker({0.0f, 0.0f, 0.0f}, 2.0f);
    const int slow = stepsIn(2.0f), fast = stepsIn(6.0f);
    EXPECT_GE(slow, 3);
    EXPECT_NEAR(double(fast) / slow, 3.0, 0.8) << slow << " steps at 2 m/s, " << fast << " at 6 m/s";

    cues.clear();
    test::runFrames(*world, 180);
    EXPECT_TRUE(cues.empty()) << "standing still";
    // Pushing into a wall goes nowhere, so it makes no steps either.
    engine::GameObject* wall = world->createObject("Wall");
    auto* box = wall->addComponent<engine::BoxCollider>();
    box->size = {4.0f, 3.0f, 1.0f};
    box->center = movement->transform().position() + engine::Vec3(0.0f, 1.5f, -0.95f);
    test::runFrames(*world, 5);
    cues.clear();
    walk(2.0);
    EXPECT_TRUE(cues.empty()) << "walking into a wall";
}

TEST_F(Footsteps, NoStepsInTheAirAndAThudOnLanding) {
    floor("metal", -2.0f, 2.0f, 4.0f);     // a ledge 4 m up
    floor("gravel", -30.0f, 10.0f, 0.0f);  // the ground below
    walker({0.0f, 4.0f, 1.5f}, 4.0f);
    // Off the ledge: steps on the metal, then a fall with no steps, then the landing in the gravel.
    movement->setMoveAxes({0.0f, 1.0f});
    bool wasAir = false;
    int stepsInAir = 0;
    for (int f = 0; f < 120; ++f) {
        const size_t before = cues.size();
        test::runFrames(*world, 1);
        if (!movement->isGrounded()) {
            wasAir = true;
            stepsInAir += int(cues.size() - before);
        }
    }
    movement->setMoveAxes({0.0f, 0.0f});
    ASSERT_TRUE(wasAir);
    EXPECT_GE(count("sfx_step_metal"), 1);
    EXPECT_EQ(stepsInAir, 0);
    EXPECT_EQ(count(std::string(PlayerFootsteps::kLandCue)), 1);
    const auto land = std::find(cues.begin(), cues.end(), std::string(PlayerFootsteps::kLandCue));
    ASSERT_NE(land, cues.end());
    ASSERT_NE(land + 1, cues.end());
    EXPECT_EQ(*(land + 1), "sfx_step_gravel") << "the ground landed on sounds with the thud";

    // Stepping down a kerb is no fall.
    floor("asphalt", 10.0f, 30.0f, -0.25f);
    movement->teleport({0.0f, 0.0f, 9.0f});
    test::runFrames(*world, 5);
    cues.clear();
    movement->setMoveAxes({0.0f, -1.0f});
    test::runFrames(*world, 60);
    EXPECT_EQ(count(std::string(PlayerFootsteps::kLandCue)), 0);
}

TEST_F(Footsteps, AColliderWithoutASurfaceKeepsTheLastOne) {
    floor("snow", -6.0f, 2.0f);
    floor("", -30.0f, -6.0f);
    walker({0.0f, 0.0f, 1.0f}, 4.0f);
    EXPECT_EQ(steps->SurfaceUnderfoot(), "snow");
    walk(4.0);
    EXPECT_LT(movement->transform().position().z, -8.0f);
    EXPECT_EQ(steps->SurfaceUnderfoot(), "snow");
    EXPECT_EQ(count("sfx_step_snow"), int(cues.size()));
    EXPECT_GE(cues.size(), 6u);
}

}  // namespace
