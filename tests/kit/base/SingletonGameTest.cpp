/*
 * Checks how a component class finds or makes its shared instance in the current world, and how a
 * component puts its object back to the pose it had at creation. Each test builds its own World,
 * and Instance() takes no world argument, so the world must exist before the first lookup. Hud
 * serves both groups of tests: one of its fields shows whether an instance is fresh, the other
 * counts disable calls.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "kit/base/SingletonGame.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::World;

namespace {

class Hud : public Brasko::SingletonGame<Hud> {
public:
    NR_COMPONENT(Hud);
    int value = 0;
    int disabled = 0;
    void OnDisable() override { ++disabled; }
};

namespace Kit {
class Gps : public Brasko::SingletonGame<Gps> {
public:
    NR_COMPONENT_IN(Brasko, Gps);
};
}  // namespace Kit

TEST(SingletonGame, CreatesOneNamedObjectWhenNoneExistsThenReturnsIt) {
    World w;
    Hud& a = Hud::Instance();
    EXPECT_EQ(a.gameObject().name(), "(singleton) Hud");
    EXPECT_EQ(&Hud::Instance(), &a);
    EXPECT_EQ(w.objectCount(), 1u);
    // The name follows the namespace given to the component macro, Brasko, and not the C++
    // namespace Kit that encloses the class.
    EXPECT_EQ(Kit::Gps::Instance().gameObject().name(), "(singleton) Brasko.Gps");
}

TEST(SingletonGame, WithTwoActiveReturnsOneAndKeepsBoth) {
    World w;
    Hud* first = w.createObject("a")->addComponent<Hud>();
    Hud* second = w.createObject("b")->addComponent<Hud>();
    Hud& got = Hud::Instance();
    EXPECT_TRUE(&got == first || &got == second);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&Hud::Instance(), &got);
    EXPECT_EQ(w.objectCount(), 2u);
}

TEST(SingletonGame, AfterTheCachedOneIsDestroyedFindsAnotherOrCreates) {
    World w;
    Hud* first = w.createObject("a")->addComponent<Hud>();
    Hud* second = w.createObject("b")->addComponent<Hud>();
    Hud* got = &Hud::Instance();
    Hud* other = got == first ? second : first;
    w.destroy(&got->gameObject());
    w.frame(0.016);
    EXPECT_EQ(&Hud::Instance(), other);
    w.destroy(&other->gameObject());
    w.frame(0.016);
    EXPECT_EQ(Hud::Instance().gameObject().name(), "(singleton) Hud");
}

TEST(SingletonGame, InactiveOnesAreNotFound) {
    World w;
    // The last argument creates the object inactive, so the component exists but the lookup must
    // pass it over.
    GameObject* o = w.createObject("a", nullptr, false);
    Hud* hidden = o->addComponent<Hud>();
    EXPECT_NE(&Hud::Instance(), hidden);
}

TEST(SingletonGame, ANewWorldsSceneGivesANewInstance) {
    Hud* old;
    {
        World w;
        old = &Hud::Instance();
        old->value = 5;
    }
    World w2;
    // Only the value is compared. The old pointer refers to a destroyed world, and a new object
    // could happen to get the same address.
    EXPECT_EQ(Hud::Instance().value, 0);
}

TEST(MonoBase, ResetsToTheCreationPose) {
    World w;
    GameObject* parent = w.createObject("p");
    parent->transform().setPosition({10, 0, 0});
    GameObject* o = w.createObject("o", parent, false);
    o->transform().setLocalPosition({1, 2, 3});
    o->transform().setLocalScale({2, 2, 2});
    Hud* h = o->addComponent<Hud>();
    o->setActive(true);  // creation happens on first activation
    EXPECT_EQ(h->trans, &o->transform());
    o->transform().setPosition({0, 0, 0});
    o->transform().setLocalScale({5, 5, 5});
    h->ResetPositionToBegin();
    h->ResetScale();
    // The parent at x = 10 and the local x = 1 gave a world x of 11 at creation.
    EXPECT_NEAR(o->transform().position().x, 11.0f, 1e-5);
    EXPECT_NEAR(o->transform().localScale().y, 2.0f, 1e-5);
    // With the parent moved to x = -10, restoring the local x of 1 gives -10 + 1 = -9 and not the
    // old world position.
    parent->transform().setPosition({-10, 0, 0});
    h->ResetLocalPositionToBegin();
    EXPECT_NEAR(o->transform().position().x, -9.0f, 1e-5);
    h->SetActive(false);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(h->disabled, 1);
}

}  // namespace
