/*
 * Drives a World frame by frame and checks what its objects and components go through: the order
 * of their hooks, deferred destruction, handles to things that are gone, and transforms along a
 * hierarchy. Probes write lines such as "a.Awake" to a journal shared by the tests, so a test that
 * reads it clears it first. Lines starting with "--" are written by the tests to mark a moment
 * between hooks. lifecycleOnly() gives the journal without the per-frame lines, which would
 * otherwise fill the expected lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TransformChangeBurst.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::World;
using test::journal;
using test::lifecycleOnly;
using test::Probe;

namespace {

// On an active object Awake and OnEnable have already run when this returns; Start waits for a
// frame.
Probe* addProbe(GameObject* o, const std::string& label) {
    return o->addComponent<Probe>(label);
}

// Destroys another object and then its own from inside update(). Both requests wait for the end of
// the frame, so the line after them still runs on a living component, and "k.kills" appears once
// although the case runs three frames.
struct Killer : engine::Component {
    NR_COMPONENT(Killer);
    engine::Ref<GameObject> victim;
    void update() override {
        world().destroy(victim.get());
        world().destroy(&gameObject());
        journal().push_back("k.kills");
    }
};

struct Spawner : engine::Component {
    NR_COMPONENT(Spawner);
    bool done = false;
    // The flag is set before the object is made and limits the spawner to one; otherwise each
    // frame would add another "late".
    void update() override {
        if (done) return;
        done = true;
        addProbe(world().createObject("late"), "late");
    }
};

struct LifecycleCase {
    // Found by GoogleTest through argument-dependent lookup, so a failing case prints its name
    // instead of its raw bytes.
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::function<void(World&)> act;
    std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    World world;
    // The journal outlives each world, so lines from an earlier case would otherwise land in this
    // one.
    journal().clear();
    GetParam().act(world);
    EXPECT_EQ(lifecycleOnly(), GetParam().expected);
}

std::vector<LifecycleCase> cases() {
    return {
        {"create_active",
         [](World& w) {
             addProbe(w.createObject("a"), "a");
             journal().push_back("--frame");
             w.frame(0.016);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start"}},
        {"create_inactive_runs_nothing_until_activated",
         [](World& w) {
             // The false creates the object switched off. Neither adding the probe nor running a
             // frame then calls a hook; even Awake waits for the first activation.
             GameObject* o = w.createObject("a", nullptr, false);
             addProbe(o, "a");
             w.frame(0.016);
             journal().push_back("--activate");
             o->setActive(true);
             w.frame(0.016);
         },
         {"--activate", "a.Awake", "a.OnEnable", "a.Start"}},
        {"deactivate_and_reactivate",
         [](World& w) {
             GameObject* o = w.createObject("a");
             addProbe(o, "a");
             w.frame(0.016);
             // Going off and on again repeats OnDisable and OnEnable but not Awake or Start, which
             // run once in a component's life.
             o->setActive(false);
             o->setActive(true);
             w.frame(0.016);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}},
        {"destroy_is_deferred_to_end_of_frame",
         [](World& w) {
             GameObject* o = w.createObject("a");
             Probe* p = addProbe(o, "a");
             w.frame(0.016);
             w.destroy(o);
             // p may still be used here because destroy() has only marked the object. After the
             // next frame the pointer would dangle.
             journal().push_back(p->isActiveAndEnabled() ? "--still-live" : "--gone");
             w.frame(0.016);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "--still-live", "a.OnDisable", "a.OnDestroy"}},
        {"destroy_with_children_children_first",
         [](World& w) {
             GameObject* parent = w.createObject("p");
             addProbe(parent, "p");
             addProbe(w.createObject("c", parent), "c");
             w.frame(0.016);
             journal().clear();
             // The two hooks go in opposite directions: OnDisable runs from the parent down, then
             // OnDestroy from the child up, so a parent is still there while its children are
             // destroyed.
             w.destroy(parent);
             w.frame(0.016);
         },
         {"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}},
        {"inactive_object_destroyed_gets_no_hooks_it_never_had",
         [](World& w) {
             GameObject* o = w.createObject("a", nullptr, false);
             addProbe(o, "a");
             // The probe never had Awake, so it gets no OnDestroy either.
             w.destroy(o);
             w.frame(0.016);
         },
         {}},
        {"parent_deactivation_disables_children_and_keeps_own_flag",
         [](World& w) {
             GameObject* parent = w.createObject("p");
             GameObject* child = w.createObject("c", parent);
             addProbe(child, "c");
             // Only the parent's flag changes. The child keeps its own as true, which is why
             // switching the parent on brings the child back without a call on the child.
             parent->setActive(false);
             journal().push_back(child->activeSelf() ? "--child-self-active" : "--child-self-off");
             parent->setActive(true);
         },
         {"c.Awake", "c.OnEnable", "c.OnDisable", "--child-self-active", "c.OnEnable"}},
        {"component_disabled_before_start_starts_when_enabled",
         [](World& w) {
             Probe* p = addProbe(w.createObject("a"), "a");
             // The frame that follows would have called Start; being disabled holds it back until
             // the first frame after enabling.
             p->setEnabled(false);
             w.frame(0.016);
             journal().push_back("--enable");
             p->setEnabled(true);
             w.frame(0.016);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "--enable", "a.OnEnable", "a.Start"}},
        {"destroy_inside_a_hook_is_safe",
         [](World& w) {
             GameObject* victim = w.createObject("v");
             addProbe(victim, "v");
             w.createObject("k")->addComponent<Killer>()->victim = victim;
             w.frame(0.016);
             w.frame(0.016);
             w.frame(0.016);
         },
         {"v.Awake", "v.OnEnable", "v.Start", "k.kills", "v.OnDisable", "v.OnDestroy"}},
        {"delayed_destroy_uses_scaled_time",
         [](World& w) {
             GameObject* o = w.createObject("a");
             addProbe(o, "a");
             // With the time scale at 0, sixty frames of 0.1 s add nothing to the 0.5 s delay. At
             // scale 1, four frames make 0.4 s and the object stays; the fifth reaches 0.5 s and
             // removes it.
             w.destroy(o, 0.5);
             w.setTimeScale(0.0);
             for (int i = 0; i < 60; ++i) w.frame(0.1);
             journal().push_back("--scaled-time-stood-still");
             w.setTimeScale(1.0);
             for (int i = 0; i < 4; ++i) w.frame(0.1);
             journal().push_back("--0.4s");
             w.frame(0.1);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "--scaled-time-stood-still", "--0.4s", "a.OnDisable",
          "a.OnDestroy"}},
    };
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Lifecycle, StartRunsBeforeFirstUpdateInTheNextFrame) {
    World world;
    journal().clear();
    Probe* p = addProbe(world.createObject("a"), "a");
    EXPECT_EQ(p->updates, 0);
    world.frame(0.016);
    // Guards the indexing below. Entries 0 and 1 are Awake and OnEnable from adding the probe, so
    // the frame's own lines begin at 2.
    ASSERT_GE(journal().size(), 4u);
    EXPECT_EQ(journal()[2], "a.Start");
    EXPECT_EQ(journal()[3], "a.Update");
    EXPECT_EQ(p->updates, 1);
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    World world;
    journal().clear();
    world.createObject("s")->addComponent<Spawner>();
    world.frame(0.016);
    // The new probe gets Awake and OnEnable within the running update, but its Start is not
    // squeezed into the same frame.
    EXPECT_EQ(lifecycleOnly(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.frame(0.016);
    EXPECT_EQ(lifecycleOnly().back(), "late.Start");
}

// Kinds of frame hooks: none of its own (only a start), a late one only, and the probe's by
// inheritance.
struct Still : engine::Component {
    NR_COMPONENT(Still);
    void start() override { journal().push_back("still.Start"); }
};
struct LateOnly : engine::Component {
    NR_COMPONENT(LateOnly);
    void lateUpdate() override { journal().push_back("late-only.LateUpdate"); }
};
// Declares no hook itself, so it shows that hooks inherited from Probe count as frame hooks too.
struct HeirProbe : Probe {
    NR_COMPONENT(HeirProbe);
    HeirProbe() : Probe("heir") {}
};

TEST(Lifecycle, EveryComponentWithFrameHooksOfItsOwnOrInheritedGetsThemInEnablingOrder) {
    World world;
    GameObject* o = world.createObject("o");
    const std::vector<std::pair<engine::Component*, bool>> made = {
        {o->addComponent<Still>(), false},
        {addProbe(o, "a"), true},
        {o->addComponent<LateOnly>(), true},
        {o->addComponent<HeirProbe>(), true},
    };
    for (const auto& [c, hooks] : made) EXPECT_EQ(c->hasFrameHooks(), hooks) << c->typeName();
    world.frame(0.016);
    // Drops the Awake, OnEnable and Start lines and those of the first frame, so the list below
    // holds only what the toggling and the second frame cause.
    journal().clear();
    made[1].first->setEnabled(false);
    made[1].first->setEnabled(true);  // back at the end of the order
    // Toggling a component without frame hooks must leave no trace: it has no place in the frame
    // order, and its Start has already run.
    made[0].first->setEnabled(false);
    made[0].first->setEnabled(true);
    world.frame(0.016);
    // The enabling order was a, late-only, heir and is now late-only, heir, a. All updates run
    // before the first late update, and both passes follow that order.
    const std::vector<std::string> want = {"a.OnDisable", "a.OnEnable",           "heir.Update",
                                           "a.Update",    "late-only.LateUpdate", "heir.LateUpdate",
                                           "a.LateUpdate"};
    EXPECT_EQ(journal(), want);
}

TEST(Handles, DestroyedTargetsReadAsNone) {
    World world;
    GameObject* o = world.createObject("a");
    Probe* p = addProbe(o, "a");
    engine::Ref<GameObject> ro(o);
    engine::Ref<Probe> rp(p);
    // A handle converted to the base type must follow the same target and go empty together with
    // the one it came from.
    engine::Ref<engine::Component> rc = rp;
    world.destroy(o);
    EXPECT_TRUE(ro);  // still there until the end of the frame
    world.frame(0.016);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    // A new object in the freed slot is not mistaken for the old one.
    GameObject* again = world.createObject("b");
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_NE(engine::Ref<GameObject>(again).get(), nullptr);
}

TEST(Handles, HandlesFromAnEarlierWorldReadAsNone) {
    engine::Ref<GameObject> stale;
    {
        World first;
        stale = first.createObject("a");
    }
    World second;
    // Gives the second world an object of its own, so a handle that only remembered a place in a
    // list could wrongly find this one.
    second.createObject("b");
    EXPECT_FALSE(stale);
}

TEST(Hierarchy, WorldTransformsFollowTheParent) {
    World world;
    GameObject* parent = world.createObject("p");
    GameObject* child = world.createObject("c", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({1, 0, 0});
    // The parent's scale applies to the child's offset before its position is added: 10 + 2 * 1 =
    // 12.
    EXPECT_NEAR(child->transform().position().x, 12.0f, 1e-5);
    parent->transform().setEulerAngles({0, 90, 0});
    // The offset of 1 is scaled to 2, turned to (0, 0, -2) and added to the parent's (10, 0, 0),
    // giving (10, 0, -2).
    const engine::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.z, -2.0f, 1e-4);  // yaw +90 turns +X towards -Z
    // The true keeps the world placement. With no parent left, the child's local values have to
    // take over what the parent supplied, so its local scale becomes 2.
    child->setParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().z, -2.0f, 1e-4);
    EXPECT_NEAR(child->transform().localScale().x, 2.0f, 1e-4);
}

TEST(Hierarchy, ABurstOfChangesLeavesEveryTransformAsSingleChangesWouldAndMarkedAsMoved) {
    // Two chains root > a > b > c, one changed in a burst, the other change by change; in the
    // burst, the end of the chain is read once halfway.
    World world;
    struct Chain {
        std::vector<GameObject*> parts;
    };
    auto chain = [&](const std::string& name) {
        Chain c;
        // Each object after the first becomes the child of the one made just before it, so
        // parts[0] is the root and parts[3] the end.
        for (int i = 0; i < 4; ++i) c.parts.push_back(world.createObject(name, i ? c.parts.back() : nullptr));
        for (GameObject* p : c.parts) p->transform().setLocalPosition({1, 0, 0});
        (void)c.parts.back()->transform().position();
        return c;
    };
    Chain plain = chain("plain"), burst = chain("burst");
    // The changes jump between levels, a child before its parent and the parent before a
    // grandchild, so the result must not depend on working down from the root. More changes follow
    // the halfway read, and they must still reach the parts already read.
    auto change = [](Chain& c) {
        c.parts[1]->transform().setLocalRotation(engine::eulerDeg({0, 40, 0}));
        c.parts[0]->transform().setLocalPosition({0, 2, 0});
        c.parts[2]->transform().setLocalPosition({0.5f, 0, 1});
        (void)c.parts[3]->transform().position();  // read halfway
        c.parts[1]->transform().setLocalPosition({2, 0, 0});
        c.parts[0]->transform().setLocalRotation(engine::eulerDeg({0, 0, 30}));
        c.parts[2]->transform().setLocalRotation(engine::eulerDeg({10, 0, 0}));
    };
    std::vector<std::uint64_t> before;
    for (GameObject* p : burst.parts) before.push_back(p->transform().version());
    change(plain);
    {
        // The burst lasts as long as this object, so the inner braces end it before the
        // comparisons below.
        const engine::TransformChangeBurst changes;
        change(burst);
    }
    for (std::size_t i = 0; i < burst.parts.size(); ++i) {
        // The matrices must be equal without a tolerance: both chains start alike and get the same
        // changes, so a burst may alter when the work is done but not its result.
        EXPECT_EQ(burst.parts[i]->transform().localToWorld(), plain.parts[i]->transform().localToWorld())
            << i;
        // parts[3] is never changed directly; its version must still differ because everything
        // above it moved.
        EXPECT_NE(burst.parts[i]->transform().version(), before[i]) << i;
    }
    // After the burst, a change marks what it moves again.
    const std::uint64_t last = burst.parts[3]->transform().version();
    burst.parts[2]->transform().setLocalPosition({0, 0, 0});
    EXPECT_NE(burst.parts[3]->transform().version(), last);
    // The end still has the local position (1, 0, 0) it was given when the chain was built, so its
    // world position is that point carried through parts[2].
    EXPECT_EQ(burst.parts[3]->transform().position(), burst.parts[2]->transform().transformPoint({1, 0, 0}));
}

TEST(Hierarchy, FindAndSearchSkipInactive) {
    World world;
    GameObject* a = world.createObject("a");
    world.createObject("b", a)->addComponent<Probe>();
    EXPECT_EQ(world.find("a/b"), a->findChild("b"));
    EXPECT_NE(world.findObjectOfType<Probe>(), nullptr);
    a->setActive(false);
    // b was never switched off itself; being under an inactive parent is enough to hide it from
    // find() and from a search that does not ask for inactive objects.
    EXPECT_EQ(world.find("b"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.findObjectOfType<Probe>(true), nullptr);
}

}  // namespace
