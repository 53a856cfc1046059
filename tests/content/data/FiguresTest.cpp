// The monsters' figures: every clip moves parts that exist, running swings the legs, standing
// keeps the feet on the ground, and dying leaves the body lying on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/content/data/MapWorld.h"

namespace {

// Builds every figure of one table in a world of its own and checks it in two ways. The first test
// compares names only: the animator's states, the clip files and the part paths in their curves
// must fit the built hierarchy. The second steps frames through idle, run and death in that order
// and measures the parts. Its part paths are fixed, so each figure in the table needs the same
// hips, legs, spine and head.
struct Figure {
    const char* name;
    const char* clips;  ///< folder of its clips
};
const Figure kFigures[] = {{"templates/figures/Figure_Tall", "animations/figure_tall"},
                           {"templates/figures/Figure_Starved", "animations/figure_starved"},
                           {"templates/figures/Figure_Lamphead", "animations/figure_lamphead"},
                           {"templates/figures/Figure_Antlered", "animations/figure_antlered"},
                           {"templates/figures/Figure_Hunched", "animations/figure_hunched"},
                           {"templates/figures/Figure_Crawler", "animations/figure_crawler"},
                           {"templates/figures/Figure_Brute", "animations/figure_brute"}};
// Each name serves twice, as an animator state and as a clip's file name: "Run" with the first
// figure loads "animations/figure_tall/Run".
const char* const kStates[] = {"Idle", "Run", "Attack", "Die"};

// A missing part is recorded as a failure, but the test goes on and the caller gets null.
engine::GameObject* part(engine::GameObject* figure, const std::string& path) {
    engine::GameObject* o = figure->findChild(path);
    EXPECT_NE(o, nullptr) << "no part " << path;
    return o;
}

// World height, not relative to the parent. For a null part the huge value makes the foot checks
// and the upper limit on the head fail without a crash.
float height(engine::GameObject* o) {
    return o ? o->transform().position().y : 1e9f;
}

TEST(Figures, EveryClipMovesPartsOfItsFigure) {
    for (const Figure& f : kFigures) {
        content_test::MapWorld w;
        auto made = w.world().instantiate(f.name);
        // A failed ASSERT ends the whole test, so the figures after this one go unchecked; a
        // failed EXPECT lets the loop go on.
        ASSERT_TRUE(made) << made.error();
        auto* animator = made.value()->getComponent<engine::Animator>();
        ASSERT_TRUE(animator && animator->hasController()) << f.name;
        for (const char* state : kStates) {
            EXPECT_TRUE(animator->hasState(state)) << f.name << " " << state;
            const std::string clip = std::string(f.clips) + "/" + state;
            auto doc = w.world().resources().loadJson(clip);
            ASSERT_TRUE(doc) << doc.error();
            for (const auto& curve : (*doc.value())["curves"]) {
                const std::string path = curve["path"];
                if (path.empty()) continue;  // the figure itself
                EXPECT_NE(made.value()->findChild(path), nullptr) << clip << ": " << path;
            }
        }
    }
}

TEST(Figures, StandRunAndFallAsTheirClipsSay) {
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.name);
        content_test::MapWorld w;
        auto made = w.world().instantiate(f.name);
        ASSERT_TRUE(made) << made.error();
        engine::GameObject* fig = made.value();
        auto* animator = fig->getComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        engine::GameObject* footL = part(fig, "Hips/LegL/ShinL/FootL");
        engine::GameObject* footR = part(fig, "Hips/LegR/ShinR/FootR");
        engine::GameObject* head = part(fig, "Hips/Spine/Head");
        engine::GameObject* leg = part(fig, "Hips/LegL");
        // Taken before any frame has run, and used only in the failure message below.
        const float standing = height(head);

        // Eight samples, 30 frames apart, cover 240 frames of idling, so a foot that drifts later
        // is caught too. Heights from -0.07 to 0.13 pass.
        for (int i = 0; i < 8; ++i) {
            test::runFrames(w.world(), 30);
            EXPECT_NEAR(height(footL), 0.03f, 0.1f) << "idle, foot off the ground";
            EXPECT_NEAR(height(footR), 0.03f, 0.1f) << "idle, foot off the ground";
        }

        animator->play("Run");
        float lowest = 1e9f, highest = -1e9f;
        // Sampled every frame so the ends of the swing are not missed: a leg going from -25 to 25
        // degrees gives 50 and passes.
        for (int i = 0; i < 40; ++i) {
            test::runFrames(w.world(), 1);
            const float swing = leg->transform().localEulerAngles().x;
            lowest = std::min(lowest, swing);
            highest = std::max(highest, swing);
        }
        EXPECT_GT(highest - lowest, 40.0f) << "running barely moves the legs";

        // The figure is still in the run state here, so this also tests that death can interrupt
        // running.
        animator->setTrigger("Die");
        test::runFrames(w.world(), 150);
        EXPECT_EQ(animator->currentState(), "Die");
        EXPECT_LT(height(head), 0.6f) << "the dead figure's head is still up (standing: " << standing << ")";
        EXPECT_GT(height(head), -0.1f) << "the dead figure sank into the ground";
    }
}

}  // namespace
