// A death as the player sees it, frame by frame on the real game scene: caught, the view turns to
// the monster that caught the player and never ends inside a monster while they move on behind
// the banner and the lose popup; in a death area the view falls; a revival gives the living view
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/player/P_DeathView.h"
#include "game/popup/PopupLose.h"
#include "game/saved/KeloSave.h"
#include "tests/content/data/MapWorld.h"

namespace {

constexpr float kNearClip = 0.05f;

// How far the eye is from entering any monster's visible body: the least distance from the eye
// to the box of any of their parts, less the camera's near plane (negative: the view cuts into it).
class Bodies {
public:
    explicit Bodies(engine::World& w) : world_(w), assets_(test::resourceDir().string()) {}

    float clearance(const engine::Vec3& eye, std::string* part) {
        float least = 1e9f;
        for (Enemy* e : world_.findObjectsOfType<Enemy>()) {
            std::vector<engine::MeshRenderer*> parts;
            e->gameObject().getComponentsInChildren(parts);
            for (engine::MeshRenderer* r : parts) {
                if (!r->gameObject().activeInHierarchy()) continue;
                const engine::Mesh* mesh = r->resolvedMesh(assets_);
                if (!mesh) continue;
                const auto [lo, hi] = bounds(*mesh);
                const engine::Mat4& m = r->transform().localToWorld();
                const engine::Vec3 local = engine::Vec3(glm::inverse(m) * engine::Vec4(eye, 1.0f));
                const engine::Vec3 nearest = engine::Vec3(m * engine::Vec4(glm::clamp(local, lo, hi), 1.0f));
                const bool inside =
                    glm::all(glm::greaterThanEqual(local, lo)) && glm::all(glm::lessThanEqual(local, hi));
                const float d = inside ? -1.0f : glm::distance(nearest, eye) - kNearClip;
                if (d < least) {
                    least = d;
                    *part = e->gameObject().name() + "/" + r->gameObject().name();
                }
            }
        }
        return least;
    }

private:
    std::pair<engine::Vec3, engine::Vec3> bounds(const engine::Mesh& mesh) {
        auto [it, fresh] = boxes_.try_emplace(&mesh);
        if (fresh) {
            engine::Vec3 lo(1e9f), hi(-1e9f);
            for (const engine::Vec3& p : mesh.data().positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            it->second = {lo, hi};
        }
        return it->second;
    }

    engine::World& world_;
    engine::RenderAssets assets_;
    std::map<const engine::Mesh*, std::pair<engine::Vec3, engine::Vec3>> boxes_;
};

struct Catch {
    int map;
    float behind;  ///< metres behind the player where the monster starts its run
};
// The fast runner of the street, the heavy one between the building's walls, the maze's pack
// between its hedges, the quarry's pack.
const Catch kCatches[] = {{0, 6.0f}, {2, 4.0f}, {1, 5.0f}, {51, 5.0f}};

TEST(DeathView, CaughtTheViewTurnsToTheMonsterAndNeverEntersOne) {
    for (const Catch& c : kCatches) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        content_test::MapWorld w(true);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{c.map, 0});
        ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
        test::runFrames(w.world(), 30);

        P_Controller& player = P_Controller::Instance();
        engine::GameObject* camera = w.world().find("Player/CameraPlayer");
        engine::GameObject* weapons = w.world().find("Player/CameraPlayer/Weapons");
        auto* view = player.gameObject().getComponent<P_DeathView>();
        ASSERT_TRUE(camera && weapons && view);
        const engine::Vec3 rest = camera->transform().localPosition();
        const engine::Vec3 weaponsRest = weapons->transform().localPosition();
        const float fov = camera->getComponent<engine::Camera>()->fieldOfView;

        // The monster comes at the player from behind, where it has to be turned to.
        Enemy* monster = LevelManager::Instance().Enemies().front().get();
        ASSERT_NE(monster, nullptr);
        const engine::Vec3 at = player.transform().position();
        const engine::Vec3 ahead = player.transform().forward(), side = player.transform().right();
        std::optional<engine::Vec3> start;
        for (const engine::Vec3& dir : {-ahead, side, -side, -ahead + side, -ahead - side}) {
            const auto p = w.onMesh(at + glm::normalize(dir) * c.behind, engine::Vec3(0.5f, 2.0f, 0.5f));
            const auto feet = w.onMesh(at, engine::Vec3(0.5f, 2.0f, 0.5f));
            if (p && feet && w.reachable(*p, *feet)) {
                start = p;
                break;
            }
        }
        ASSERT_TRUE(start.has_value()) << "no way for the monster to come from behind";
        ASSERT_TRUE(monster->gameObject().getComponent<engine::NavMeshAgent>()->warp(*start));
        monster->SetDamage();
        for (int i = 0; i < 600 && !player.IsDeath; ++i) test::runFrames(w.world(), 1);
        ASSERT_TRUE(player.IsDeath) << "the monster never caught the player";
        EXPECT_EQ(player.CaughtBy(), monster);

        Bodies bodies(w.world());
        float worst = 1e9f, facing = -1.0f, lowestFov = fov;
        std::string where;
        bool popupOpened = false;
        // The banner, the lose popup, and a while behind it: six seconds, every frame.
        for (int frame = 1; frame <= 360; ++frame) {
            test::runFrames(w.world(), 1);
            const engine::Vec3 eye = camera->transform().position();
            std::string part;
            const float clear = bodies.clearance(eye, &part);
            if (clear < worst) {
                worst = clear;
                where = part + " at frame " + std::to_string(frame);
            }
            lowestFov = std::min(lowestFov, camera->getComponent<engine::Camera>()->fieldOfView);
            if (frame == 60) {
                // A second after the catch the view is on the monster.
                engine::Vec3 to = monster->transform().position() + engine::Vec3(0, 1.5f, 0) - eye;
                facing = glm::dot(glm::normalize(to), camera->transform().forward());
            }
            if (frame == 125)
                popupOpened = PopupLose::Instance().PopupBase.get()->gameObject().activeInHierarchy();
        }
        EXPECT_GT(worst, 0.0f) << "the view entered " << where;
        EXPECT_GT(facing, std::cos(glm::radians(30.0f))) << "the view did not turn to the monster";
        EXPECT_LT(lowestFov, fov * 0.9f) << "no jolt";
        EXPECT_TRUE(popupOpened);
        EXPECT_LT(weapons->transform().localPosition().y, weaponsRest.y - 0.2f) << "the gun stays up";

        // Revived, the living view and the gun are back where they were.
        player.Reborn();
        test::runFrames(w.world(), 2);
        EXPECT_LT(glm::distance(camera->transform().localPosition(), rest), 1e-4f);
        EXPECT_LT(glm::distance(weapons->transform().localPosition(), weaponsRest), 1e-4f);
        EXPECT_FLOAT_EQ(camera->getComponent<engine::Camera>()->fieldOfView, fov);
        EXPECT_FLOAT_EQ(view->Elapsed(), 0.0f);
    }
}

TEST(DeathView, ADeathAreaDropsTheViewAtOnce) {
    content_test::MapWorld w(true);
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{2, 0});
    ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
    test::runFrames(w.world(), 30);
    engine::GameObject* area = LevelManager::Instance().gameObject().findChild("Pits/PitLobby/DeathArea");
    ASSERT_NE(area, nullptr);
    const engine::Vec3 middle = area->getComponent<engine::BoxCollider>()->worldCenter();
    P_Controller& player = P_Controller::Instance();
    player.Character->teleport(engine::Vec3(middle.x, 0.05f, middle.z + 5.0f));
    player.Character->setYaw(0.0f);
    engine::GameObject* camera = w.world().find("Player/CameraPlayer");
    const engine::Vec3 rest = camera->transform().localPosition();
    w.send(engine::InputEvent::keyDown(engine::Key::W));
    for (int i = 0; i < 240 && !player.IsDeath; ++i) test::runFrames(w.world(), 1);
    ASSERT_TRUE(player.IsDeath);
    EXPECT_EQ(player.CaughtBy(), nullptr);
    test::runFrames(w.world(), 60);
    EXPECT_LT(camera->transform().localPosition().y, rest.y - 0.5f) << "the view did not fall";
    EXPECT_LT(camera->transform().forward().y, -0.5f) << "the view does not look down into the drop";
    player.Reborn();
    test::runFrames(w.world(), 2);
    EXPECT_LT(glm::distance(camera->transform().localPosition(), rest), 1e-4f);
}

}  // namespace
