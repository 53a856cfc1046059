#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleEffects.h"

namespace engine {
namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

TEST(ParticleEmitter, BurstLivesItsLifetimeAndChangesOverIt) {
    ParticleSettings s;
    s.burst = 20;
    s.duration = 0.25f;
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.direction = {0, 1, 0};
    s.spread = 0.0f;
    s.sizeStart = 1.0f, s.sizeEnd = 0.5f;
    s.colorStart = {1, 0, 0, 1}, s.colorEnd = {0, 0, 1, 0};
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, {0, 5, 0}, kIdentity);
    ASSERT_EQ(e.particles().size(), 20u);
    e.update(0.5f, {0, 5, 0}, kIdentity);
    std::vector<ParticleVertex> v;
    e.collect(v);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_NEAR(v[0].position.y, 6.0f, 1e-4f);  // straight up at 2 m/s for half a second
    EXPECT_NEAR(v[0].size, 0.75f, 1e-5f);
    EXPECT_NEAR(v[0].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-5f);
    EXPECT_FALSE(e.playing());  // its duration is over; the particles live on
    e.update(0.6f, {0, 5, 0}, kIdentity);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.busy());
}

TEST(ParticleEmitter, ContinuousRateOverDurationThenLoopOrStop) {
    ParticleSettings s;
    s.rate = 10.0f;
    s.duration = 2.0f;
    s.lifetimeMin = s.lifetimeMax = 100.0f;
    s.maxParticles = 1000;
    for (bool loop : {false, true}) {
        s.loop = loop;
        ParticleEmitter e(s);
        e.play();
        for (int i = 0; i < 300; ++i) e.update(1.0f / 60.0f, {}, kIdentity);  // five seconds
        EXPECT_EQ(e.particles().size(), loop ? 50u : 20u) << "loop " << loop;
        EXPECT_EQ(e.playing(), loop);
    }
}

// A lower graphics quality: a share of each burst and of the rate, a burst never wholly lost.
TEST(ParticleEmitter, ADensityEmitsThatShareOfBurstsAndRate) {
    struct Case {
        float density;
        int burst, rate;  ///< particles after one play of a second
        size_t fromBurst, total;
    };
    for (const Case& c : {Case{1.0f, 20, 30, 20, 50}, Case{0.5f, 20, 30, 10, 25}, Case{0.01f, 20, 30, 1, 1},
                          Case{0.0f, 20, 30, 0, 0}}) {
        SCOPED_TRACE(c.density);
        ParticleSettings s;
        s.burst = c.burst;
        s.rate = float(c.rate);
        s.duration = 1.0f;
        s.lifetimeMin = s.lifetimeMax = 100.0f;
        ParticleEmitter e(s);
        e.setDensity(c.density);
        e.play();
        e.update(0.0f, {}, kIdentity);
        EXPECT_EQ(e.particles().size(), c.fromBurst);
        for (int i = 0; i < 60; ++i) e.update(1.0f / 60.0f, {}, kIdentity);
        EXPECT_NEAR(double(e.particles().size()), double(c.total), 1.0);
    }
}

TEST(ParticleEmitter, PoolIsCappedAndReusedAndTheConeIsRespected) {
    ParticleSettings s;
    s.burst = 500;
    s.maxParticles = 64;
    s.lifetimeMin = s.lifetimeMax = 0.2f;
    s.direction = {0, 0, -1};
    s.spread = 20.0f;
    ParticleEmitter e(s, 42);
    const std::size_t capacity = e.capacity();
    for (int round = 0; round < 3; ++round) {
        e.play();
        e.update(0.0f, {}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // turned to face -X
        EXPECT_EQ(e.particles().size(), 64u);
        for (const auto& p : e.particles()) {
            const glm::vec3 dir = glm::normalize(p.velocity);
            EXPECT_GT(glm::dot(dir, glm::vec3(-1, 0, 0)), std::cos(glm::radians(20.5f)));
        }
        e.update(0.3f, {}, kIdentity);
        EXPECT_TRUE(e.particles().empty());
    }
    EXPECT_EQ(e.capacity(), capacity);  // no growth: the same pool every round

    // The same seed gives the same particles.
    ParticleEmitter a(s, 7), b(s, 7);
    a.play();
    b.play();
    a.update(0.05f, {}, kIdentity);
    b.update(0.05f, {}, kIdentity);
    EXPECT_EQ(a.particles()[10].position, b.particles()[10].position);
}

TEST(ParticleEffects, EveryPresetPlaysAndFinishedEmittersAreReused) {
    ParticleEffects fx;
    for (const std::string& name : particlePresetNames()) EXPECT_TRUE(fx.play(name, {0, 1, 0})) << name;
    EXPECT_FALSE(fx.play("confetti", {}));
    const std::size_t made = fx.emitters();
    for (int i = 0; i < 10; ++i) fx.update(0.5f);  // the one-shots finish
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(fx.play("hit", {float(i), 0, 0}));
        for (int k = 0; k < 30; ++k) fx.update(1.0f / 30.0f);
    }
    EXPECT_EQ(fx.emitters(), made);  // each hit took the idle hit emitter
    // Many at once grow the pool up to its limit, then effects are refused, never crash.
    int accepted = 0;
    for (int i = 0; i < 100; ++i) accepted += fx.play("explosion", {}) ? 1 : 0;
    EXPECT_LE(fx.emitters(), ParticleEffects::kMaxEmitters);
    EXPECT_LT(accepted, 100);
}

}  // namespace
}  // namespace engine
