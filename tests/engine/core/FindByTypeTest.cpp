// Searches by type and subsystem look-ups answer as a walk over every object would, through
// every change to the objects, their components and the subsystems between two searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::GameObject;
using engine::World;
using test::Probe;

// A subtype of Probe: a search for Probe must return these as well, while a search for Loud must
// leave plain probes out.
class Loud : public Probe {
public:
    NR_COMPONENT(Loud);
    explicit Loud(std::string l) : Probe(std::move(l)) {}
};

/// The labels a walk over every object of the world finds, object by object in creation order
/// as the world keeps them, each object's components in order.
template <typename T>
std::vector<std::string> walked(World& world, bool includeInactive) {
    std::vector<std::string> out;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // An object that is switched off or about to go adds nothing itself, but its children are
        // still visited and judged on their own state.
        if (!o.isDestroyRequested() && (includeInactive || o.activeInHierarchy()))
            for (T* t : o.getComponents<T>()) out.push_back(t->label);
        for (GameObject* c : o.children()) visit(*c);
    };
    for (GameObject* r : world.roots()) visit(*r);
    std::sort(out.begin(), out.end());
    return out;
}

// The same labels, taken from the world's own search. Both lists are sorted, so the comparison
// covers which components are found and how often, not their order.
template <typename T>
std::vector<std::string> searched(World& world, bool includeInactive) {
    std::vector<std::string> out;
    for (T* t : world.findObjectsOfType<T>(includeInactive)) out.push_back(t->label);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FindByType, EveryChangeBetweenTwoSearchesIsSeen) {
    World world;
    GameObject* a = world.createObject("a");
    a->addComponent<Probe>("a1");
    GameObject* b = world.createObject("b", a);
    b->addComponent<Loud>("b1");
    GameObject* c = world.createObject("c");
    Probe* c1 = c->addComponent<Probe>("c1");
    GameObject* d = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and must keep their order: d is null until the third one sets
    // it, and the last one uses it. With inactive objects included, the probes go from a1, b1, c1
    // to five with a2 and d1, then lose c1, then a1, a2 and b1.
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"a component added to a live object", [&] { a->addComponent<Loud>("a2"); }},
        {"an object made with one", [&] { (d = world.createObject("d", c))->addComponent<Probe>("d1"); }},
        {"a parent switched off", [&] { c->setActive(false); }},
        {"and on again", [&] { c->setActive(true); }},
        {"a component destroyed",
         [&] {
             // destroy() only asks; the frame after it carries the removal out, so the search that
             // follows meets a world without the component.
             world.destroy(c1);
             world.frame(1.0 / 60.0);
         }},
        {"an object destroyed, children with it",
         [&] {
             world.destroy(a);
             world.frame(1.0 / 60.0);
         }},
        {"a destroy asked for, not yet done", [&] { world.destroy(d); }},
    };
    for (const Step& s : steps) {
        s.change();
        for (bool inactive : {false, true}) {
            EXPECT_EQ(searched<Probe>(world, inactive), walked<Probe>(world, inactive)) << s.what;
            EXPECT_EQ(searched<Loud>(world, inactive), walked<Loud>(world, inactive)) << s.what;
            const std::vector<std::string> all = walked<Probe>(world, inactive);
            // Only found or not found is compared, since the sorted labels do not tell which probe
            // should come first.
            Probe* first = world.findObjectOfType<Probe>(inactive);
            EXPECT_EQ(first == nullptr, all.empty()) << s.what;
        }
    }
    // Only d1 is left by now and its object is marked for destruction, so even a search that
    // includes inactive objects returns nothing.
    EXPECT_EQ(searched<Probe>(world, true), std::vector<std::string>{}) << "everything left is going";
}

struct Clock : engine::Subsystem {};
/// Looks for the clock as it goes.
struct Radio : engine::Subsystem {
    World* home = nullptr;
    bool* clockThere = nullptr;
    // Runs while the world is being torn down. Both pointers must be set before that, and the flag
    // must outlive the world.
    ~Radio() override { *clockThere = home->subsystem<Clock>() != nullptr; }
};

TEST(FindByType, SubsystemsAreFoundOnceTheyComeAndNeverOnceTheyGo) {
    // Starts as true, so the final check passes only if the radio's destructor ran and found no
    // clock.
    bool clockWhenRadioWent = true;
    {
        World world;
        // The radio, made first, goes last: after the clock.
        auto* radio = world.addSubsystem(std::make_unique<Radio>());
        radio->home = &world;
        radio->clockThere = &clockWhenRadioWent;
        // This miss comes before the clock is added, so the look-up below would fail if the world
        // went on answering from it.
        EXPECT_EQ(world.subsystem<Clock>(), nullptr) << "none yet";
        Clock* clock = world.addSubsystem(std::make_unique<Clock>());
        EXPECT_EQ(world.subsystem<Clock>(), clock) << "looked for before it came";
        EXPECT_EQ(world.subsystem<engine::Subsystem>(), radio) << "the first one of a base type";
    }
    EXPECT_FALSE(clockWhenRadioWent) << "a subsystem that had gone was handed out";
}

}  // namespace
