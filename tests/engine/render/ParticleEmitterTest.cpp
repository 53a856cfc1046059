/*
 * Steps emitters by hand with fixed time steps and checks how many particles live, where they are
 * and how they look. The preset tests load effect settings through RenderAssets, replay them with
 * a fixed seed and compare the result with recorded numbers. The last test plays effects through
 * ParticleEffects, which hands out emitters and takes finished ones again. Time passes here only
 * through update(), so a step of zero shows a burst before it has aged.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleEffects.h"
#include "engine/render/RenderAssets.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

TEST(ParticleEmitter, BurstLivesItsLifetimeAndChangesOverIt) {
    ParticleSettings s;
    s.burst = 20;
    s.duration = 0.25f;
    // Equal minimum and maximum take the randomness out of lifetime and speed, which lets the test
    // expect exact values.
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.direction = {0, 1, 0};
    s.spread = 0.0f;
    s.sizeStart = 1.0f, s.sizeEnd = 0.5f;
    s.colorStart = {1, 0, 0, 1}, s.colorEnd = {0, 0, 1, 0};
    ParticleEmitter e(s);
    e.play();
    // Emits the burst with no time passing, so the 20 particles are counted at age zero.
    e.update(0.0f, {0, 5, 0}, kIdentity);
    ASSERT_EQ(e.particles().size(), 20u);
    e.update(0.5f, {0, 5, 0}, kIdentity);
    std::vector<ParticleVertex> v;
    e.collect(v);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_NEAR(v[0].position.y, 6.0f, 1e-4f);  // straight up at 2 m/s for half a second
    // Half of the one-second life has passed, so size is midway between 1.0 and 0.5, and red and
    // alpha are midway between 1 and 0.
    EXPECT_NEAR(v[0].size, 0.75f, 1e-5f);
    EXPECT_NEAR(v[0].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-5f);
    EXPECT_FALSE(e.playing());  // its duration is over; the particles live on
    // Brings the age to 1.1 s, past the lifetime of 1 s. With nothing left to emit and no particle
    // alive, the emitter is no longer busy.
    e.update(0.6f, {0, 5, 0}, kIdentity);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.busy());
}

TEST(ParticleEmitter, ContinuousRateOverDurationThenLoopOrStop) {
    ParticleSettings s;
    s.rate = 10.0f;
    s.duration = 2.0f;
    // Nothing dies within the five seconds and the cap is far off, so the particle count equals
    // the number emitted: 10 a second for 2 s gives 20, or for 5 s when looping gives 50.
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
    // At density 0.5 the burst gives 10 and the rate 15 more in a second, 25 in all. At 0.01 the
    // burst's share is 0.2 of a particle and is raised to one, but a density of zero emits
    // nothing.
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
        // Counts the burst alone, before the rate has had time to add to it.
        e.update(0.0f, {}, kIdentity);
        EXPECT_EQ(e.particles().size(), c.fromBurst);
        for (int i = 0; i < 60; ++i) e.update(1.0f / 60.0f, {}, kIdentity);
        // The tolerance of one allows for a fractional share of the rate and for rounding over the
        // 60 small steps.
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
    // Taken before the first play, so growth during any round would show in the comparison at the
    // end.
    const std::size_t capacity = e.capacity();
    for (int round = 0; round < 3; ++round) {
        e.play();
        // The burst asks for 500 but the cap leaves 64. A quarter turn about Y takes the direction
        // -Z to -X, which shows that the emitter's rotation is applied to the cone.
        e.update(0.0f, {}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // turned to face -X
        EXPECT_EQ(e.particles().size(), 64u);
        for (const auto& p : e.particles()) {
            const glm::vec3 dir = glm::normalize(p.velocity);
            // The spread is measured from the axis to the edge of the cone; the extra half degree
            // leaves room for rounding.
            EXPECT_GT(glm::dot(dir, glm::vec3(-1, 0, 0)), std::cos(glm::radians(20.5f)));
        }
        // Longer than the 0.2 s lifetime, so the pool is empty before the next round.
        e.update(0.3f, {}, kIdentity);
        EXPECT_TRUE(e.particles().empty());
    }
    EXPECT_EQ(e.capacity(), capacity);  // no growth: the same pool every round

    // The same seed gives the same particles.
    ParticleEmitter a(s, 7), b(s, 7);
    a.play();
    b.play();
    // Well within the lifetime, so particle 10 is still alive in both emitters.
    a.update(0.05f, {}, kIdentity);
    b.update(0.05f, {}, kIdentity);
    EXPECT_EQ(a.particles()[10].position, b.particles()[10].position);
}

/// The visible particles in one number: positions, sizes and colours summed with weights.
struct Shot {
    std::size_t count;
    double sum;
};
Shot shot(const ParticleEmitter& e) {
    std::vector<ParticleVertex> v;
    e.collect(v);
    // Different weights for the axes and the colour channels make a swap of two of them change the
    // sum, which a plain total would miss.
    double sum = 0;
    for (const ParticleVertex& p : v)
        sum += p.position.x + 2.0 * p.position.y + 3.0 * p.position.z + p.size +
               glm::dot(glm::dvec4(p.color), glm::dvec4(1, 2, 3, 4));
    return {v.size(), sum};
}

/// The game's effects, each with what its emitter showed when its settings were written in code:
/// after a frame, after a fifth of a second and after six seconds of play, seed 7, turned 30
/// degrees. A field misspelt or lost in a data file changes one of them.
struct PresetCase {
    const char* name;
    bool additive;
    Shot shots[3];
};
// The sums hold for this seed, position, turn and frame length; changing one of them calls for new
// numbers. A zero count is a valid result: the muzzle flash is gone by the second shot, while
// steam has not yet begun at the first.
const PresetCase kPresets[] = {
    {"hit", true, {{14, 314.0200}, {11, 201.6306}, {0, 0.0000}}},
    {"claim", true, {{40, 871.6000}, {40, 838.3058}, {0, 0.0000}}},
    {"explosion", true, {{70, 1289.2861}, {70, 1262.4850}, {0, 0.0000}}},
    {"muzzle_flash", true, {{5, 91.9500}, {0, 0.0000}, {0, 0.0000}}},
    {"gun_smoke", false, {{6, 107.7900}, {6, 105.0278}, {0, 0.0000}}},
    {"shell", false, {{1, 20.8120}, {1, 20.4210}, {0, 0.0000}}},
    {"blood", false, {{24, 452.4000}, {24, 419.5420}, {0, 0.0000}}},
    {"steam", false, {{0, 0.0000}, {2, 38.9502}, {24, 499.1784}}},
    {"snow", false, {{1, 46.5444}, {12, 415.6531}, {296, 5993.8838}}},
    {"sparks", true, {{0, 0.0000}, {5, 103.8091}, {15, 284.1591}}},
};

TEST(ParticlePresets, TheDataFilesMakeTheEffectsTheCodeMade) {
    RenderAssets assets(test::resourceDir().string());
    for (const PresetCase& c : kPresets) {
        SCOPED_TRACE(c.name);
        Result<ParticleSettings> s = assets.particle(c.name);
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(s->blend, c.additive ? BlendMode::Additive : BlendMode::Alpha);
        ParticleEmitter e(s.value(), 7);
        const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        // Gives the emitter its place and turn before it starts, without letting time pass.
        e.update(0.0f, {1, 2, 3}, turn);
        e.play();
        int k = 0;
        for (int frame = 1; frame <= 360; ++frame) {
            e.update(1.0f / 60.0f, {1, 2, 3}, turn);
            // Frames 1, 12 and 360 are 1/60 s, 0.2 s and 6 s, in the order of the entries in
            // shots. Since k moves on at each match, another frame here needs another entry there.
            if (frame != 1 && frame != 12 && frame != 360) continue;
            const Shot now = shot(e);
            EXPECT_EQ(now.count, c.shots[k].count) << "frame " << frame;
            EXPECT_NEAR(now.sum, c.shots[k].sum, 1e-3) << "frame " << frame;
            ++k;
        }
    }
}

TEST(ParticlePresets, ABrokenDocumentNamesTheFieldAndWhy) {
    struct Case {
        const char* json;
        const char* mention;
    };
    // Values are not converted to fit: one number does not stand for a [min, max] pair, nor 1 for
    // true. An unknown key is an error too, so a misspelt field cannot pass as a default.
    const Case cases[] = {
        {R"({"burst": 5, "colour": [1, 1, 1, 1]})", "field 'colour': unknown field"},
        {R"({"lifetime": 0.5})", "field 'lifetime': expected [min, max]"},
        {R"({"gravity": [0, -9.8]})", "field 'gravity': expected [x, y, z]"},
        {R"({"startColor": [1, 0, 0, "red"]})", "field 'startColor': expected [r, g, b, a]"},
        {R"({"burst": -1})", "field 'burst': expected a whole number"},
        {R"({"maxParticles": 1e12})", "field 'maxParticles': expected a whole number"},
        {R"({"loop": 1})", "field 'loop': expected true or false"},
        {R"([1, 2])", "a particle effect is an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        test::TempDir dir;
        dir.write("particles/odd.json", c.json);
        RenderAssets assets(dir.path().string());
        Result<ParticleSettings> s = assets.particle("odd");
        ASSERT_FALSE(s);
        // The message must give both the file and the reason, so that a bad data file can be found
        // from the error alone.
        EXPECT_NE(s.error().find("particles/odd.json"), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(c.mention), std::string::npos) << s.error();
    }
    RenderAssets assets(test::resourceDir().string());
    // This path would lead back to the existing hit effect, yet it is refused: an effect is asked
    // for by its plain name.
    EXPECT_FALSE(assets.particle("../particles/hit"));
    EXPECT_FALSE(assets.particle(""));
}

TEST(ParticleEffects, EveryPresetPlaysAndFinishedEmittersAreReused) {
    RenderAssets assets(test::resourceDir().string());
    ParticleEffects fx(assets);
    for (const PresetCase& c : kPresets) EXPECT_TRUE(fx.play(c.name, {0, 1, 0})) << c.name;
    EXPECT_FALSE(fx.play("confetti", {}));
    // One play of each preset has made the emitters needed so far; the repeated hits below must
    // not add to them.
    const std::size_t made = fx.emitters();
    for (int i = 0; i < 10; ++i) fx.update(0.5f);  // the one-shots finish
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(fx.play("hit", {float(i), 0, 0}));
        // One second of updates, in which the hit must finish so that its emitter is idle for the
        // next round.
        for (int k = 0; k < 30; ++k) fx.update(1.0f / 30.0f);
    }
    EXPECT_EQ(fx.emitters(), made);  // each hit took the idle hit emitter
    // Many at once grow the pool up to its limit, then effects are refused, never crash.
    int accepted = 0;
    // No update runs between these calls, so no explosion can finish and free its emitter, and the
    // pool has to reach its limit.
    for (int i = 0; i < 100; ++i) accepted += fx.play("explosion", {}) ? 1 : 0;
    EXPECT_LE(fx.emitters(), ParticleEffects::kMaxEmitters);
    EXPECT_LT(accepted, 100);
}

}  // namespace
}  // namespace engine
