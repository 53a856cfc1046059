/*
 * Loads map templates through PrefapUtils::LoadTemplate and inspects the resulting objects: name,
 * active state, parent, pose and component callbacks. The fixture writes the same template at two
 * paths and creates a world without loading a scene, so the objects seen are those a test makes
 * itself. Frames are stepped only where a start callback has to be observed or ruled out.
 */
#include "kit/pool/PrefapUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

using Brasko::PrefapUtils;
using engine::GameObject;
using engine::Vec3;

namespace {

// Counts its callbacks, so a test can tell an object that was never woken from one that was woken
// and then switched off.
class Woken : public engine::Component {
public:
    NR_COMPONENT(Woken);
    int awakes = 0, starts = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    static void Register(engine::TypeRegistry& r) { r.add<Woken>(); }
};

class PrefapUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Woken::Register(engine::TypeRegistry::global());
        // The stored name differs from both file names, so a correct name can only have come from
        // the path. The pose is away from the origin, so losing it would show.
        const char* map = R"({"name": "Stored", "position": [5, 0, 0], "rotation": [0, 90, 0],
            "components": [{"type": "Woken"}], "children": [{"name": "Ground"}]})";
        dir.write("Map_0.json", map);
        dir.write("maps/Map_3.json", map);
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
    }
    test::TempDir dir;
    std::unique_ptr<engine::World> world;
};

TEST_F(PrefapUtilsTest, AMapIsNamedAfterItsPathAndActiveOnlyWhenAskedFor) {
    GameObject* map = PrefapUtils::LoadTemplate("Map_0", true, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->name(), "Map_0");
    EXPECT_EQ(map->parent(), nullptr);
    EXPECT_TRUE(map->activeInHierarchy());
    EXPECT_NEAR(map->transform().position().x, 5.0f, 1e-5f) << "at the template's stored pose";
    EXPECT_NE(map->findChild("Ground"), nullptr);
    // The start callback is checked after a frame has run, and must have come exactly once.
    world->frame(0.016);
    EXPECT_EQ(map->getComponent<Woken>()->starts, 1);

    GameObject* idle = PrefapUtils::LoadTemplate("Map_0", false, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->activeSelf());
    world->frame(0.016);
    // Zero awakes even after a frame means the object was already inactive when its components
    // would have been woken; deactivating it after a normal load would leave a count of 1.
    EXPECT_EQ(idle->getComponent<Woken>()->awakes, 0);
    EXPECT_EQ(idle->getComponent<Woken>()->starts, 0);
}

TEST_F(PrefapUtilsTest, TheNameIsThePathsLastPart) {
    // A trailing slash and a doubled one must neither give an empty name nor keep the template
    // from being found.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"maps/Map_3", "Map_3"}, {"maps/Map_3/", "Map_3"}, {"maps//Map_3", "Map_3"}, {"Map_0", "Map_0"}};
    for (const auto& c : cases) {
        GameObject* o = PrefapUtils::LoadTemplate(c.path, true, nullptr);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_EQ(o->name(), c.name) << c.path;
    }
}

TEST_F(PrefapUtilsTest, NoTemplateAtThePathIsNoneAndNothingElse) {
    engine::log::Capture log;
    // The count catches an object created before the lookup failed. The last path tried climbs out
    // of the resource root and must end like a missing file, with null and no log line.
    const size_t before = world->objectCount();
    EXPECT_EQ(PrefapUtils::LoadTemplate("maps/Map_9", true, nullptr), nullptr);
    EXPECT_EQ(PrefapUtils::LoadTemplate("maps/Map_9", true, nullptr, 2.0f, {1, 2, 3}), nullptr);
    EXPECT_EQ(PrefapUtils::LoadTemplate<Woken>("maps/Map_9", true, nullptr), nullptr);
    EXPECT_EQ(PrefapUtils::LoadTemplate("../outside", true, nullptr), nullptr);
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefapUtilsTest, UnderAParentTheWorldPoseIsKeptThenScaleAndPositionApplied) {
    GameObject* holder = world->createObject("Holder");
    // An offset and scaled parent makes world and local values differ. Keeping world x at 5 and
    // world scale at 1 needs a local x of (5 - 10) / 3, about -1.67, and a local scale of 1/3.
    holder->transform().setPosition({10, 0, 0});
    holder->transform().setLocalScale(Vec3(3.0f));

    GameObject* kept = PrefapUtils::LoadTemplate("maps/Map_3", true, &holder->transform());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->parent(), holder);
    EXPECT_NEAR(glm::distance(kept->transform().position(), Vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(kept->transform().lossyScale().x, 1.0f, 1e-4f);

    GameObject* placed = PrefapUtils::LoadTemplate("maps/Map_3", true, &holder->transform(), 2.0f, {1, 2, 3});
    ASSERT_NE(placed, nullptr);
    // The scale argument is local, so under this parent the world scale becomes 6, while the
    // position argument is in world space.
    EXPECT_EQ(placed->transform().localScale(), Vec3(2.0f));
    EXPECT_NEAR(glm::distance(placed->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);

    Woken* w = PrefapUtils::LoadTemplate<Woken>("maps/Map_3", true, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject().name(), "Map_3");
}

}  // namespace
