// The controls as a window or a phone hands them over: keys, mouse motion and buttons, fingers
// on the move stick and the look area, moving and turning the game's player template.
#include "game/player/P_Input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputEvent.h"
#include "game/player/P_Controller.h"
#include "game/player/UI_MoveStick.h"
#include "game/weapon/P_Weapon.h"
#include "game/weapon/WeaponBase.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;
using engine::Vec3;
using playerworld::PlayerWorld;

constexpr Vec3 kStart{-10, 0, 0};

// A player on the yard with its controls running. The constructor turns the view to 0 after two
// frames, so the tests can compare yaw and pitch with absolute values. The player pointer may be
// null when loading fails, hence the assertion that opens each test.
struct Controls {
    PlayerWorld g;
    P_Controller* c = nullptr;
    explicit Controls(GameEnum::ControllerType scheme = GameEnum::ControllerType::Keyboard) {
        PlayerWorld::playOn(0);
        g.loadArena();
        c = g.loadPlayer(kStart);
        if (c) c->ControllerType = scheme;  // before the controls start
        g.frames(2);
        g.face(0.0f);
    }
    Vec3 feet() const { return g.player->transform().position(); }
    float yaw() const { return g.character()->yaw(); }
    float pitch() const { return g.character()->pitch(); }
    // Looked up anew on each call, because the switch button changes which weapon is current
    // during a test.
    WeaponBase* weapon() const { return P_Weapon::Instance().CurrentWeapon(); }
};

TEST(Controls, EachMoveKeyWalksItsWayRelativeToTheView) {
    // The Up arrow repeats W's expectation, as both walk forward.
    const struct {
        Key key;
        Vec2 along;  // expected motion: x along the view's right, y along its forward
    } cases[] = {{Key::W, {0, 1}}, {Key::S, {0, -1}}, {Key::D, {1, 0}}, {Key::A, {-1, 0}}, {Key::Up, {0, 1}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(engine::keyName(k.key));
        Controls t;
        ASSERT_TRUE(t.c);
        // At 0 degrees the view could line up with the world's axes, and a walk that ignored the
        // view might still pass. Turned by 40, it would not.
        t.g.face(40.0f);
        t.g.frames(1);
        const Vec3 forward = t.g.player->transform().forward(), right = t.g.player->transform().right();
        const Vec3 from = t.feet();
        t.g.press(k.key);
        t.g.seconds(1.0);
        t.g.release(k.key);
        t.g.frames(1);
        // The key was held for one second, so the distance equals the speed. For W the part along
        // forward must be the full speed and the part along right about 0.
        const Vec3 moved = t.feet() - from;
        const float speed = t.c->CurrentSpeed;
        EXPECT_NEAR(glm::dot(moved, forward), k.along.y * speed, 0.25f);
        EXPECT_NEAR(glm::dot(moved, right), k.along.x * speed, 0.25f);
        t.g.seconds(0.5);
        // Another half second without input must add almost nothing to the position where the key
        // was let go.
        EXPECT_LT(glm::distance(t.feet(), from + moved), 0.1f) << "stops once the key is up";
    }
}

TEST(Controls, TheMouseTurnsTheViewByTheSensitivities) {
    Controls t;
    ASSERT_TRUE(t.c);
    t.g.send(InputEvent::mouseMotion({100, 0}));
    t.g.frames(2);
    // Yaw grows to the left: 100 pixels to the right give minus 100 times the sensitivity, counted
    // from the 0 set by the constructor.
    EXPECT_NEAR(t.yaw(), -100 * t.c->YawSensitive, 0.01f) << "to the right";
    t.g.send(InputEvent::mouseMotion({0, -50}));
    t.g.frames(2);
    // Mouse y grows downwards, so -50 is an upward motion and gives a positive pitch.
    EXPECT_NEAR(t.pitch(), 50 * t.c->PitchSensitive, 0.01f) << "the mouse moved up looks up";
}

TEST(Controls, TheMoveStickWalksWhileHeldAndTheLookAreaTurns) {
    Controls t(GameEnum::ControllerType::Mobile);
    ASSERT_TRUE(t.c);
    // The stick's centre on a 1920 x 1080 screen, its radius 150 px: a finger 100 px above it.
    const Vec2 centre{250, 1080 - 250};
    const Vec3 from = t.feet();
    t.g.send(InputEvent::touch(InputEvent::Type::TouchDown, 0, centre + Vec2(0, -100)));
    t.g.seconds(1.0);
    const float walked = glm::dot(t.feet() - from, t.g.player->transform().forward());
    // 100 of the 150 pixels is a deflection of 2/3, and one second at that share of the speed
    // gives the distance.
    EXPECT_NEAR(walked, t.c->CurrentSpeed * 100.0f / 150.0f, 0.25f) << "two thirds of the way out";
    // A second finger drags over the look area while the first holds the stick.
    t.g.send(InputEvent::touch(InputEvent::Type::TouchDown, 1, {1200, 500}));
    t.g.frames(1);
    // The finger slides from x = 1200 to 1280, so the turn is for 80 pixels. The frame before it
    // lets the touch be taken in at its starting place first.
    t.g.send(InputEvent::touch(InputEvent::Type::TouchMove, 1, {1280, 500}));
    t.g.frames(2);
    EXPECT_NEAR(t.yaw(), -80 * t.c->YawSensitive, 0.01f);
    // The look finger is lifted first and the stick's last, each by its own id, so releasing one
    // must not be mistaken for the other.
    t.g.send(InputEvent::touch(InputEvent::Type::TouchUp, 1, {1280, 500}));
    t.g.send(InputEvent::touch(InputEvent::Type::TouchUp, 0, centre + Vec2(0, -100)));
    t.g.frames(2);
    const Vec3 stopped = t.feet();
    t.g.seconds(0.5);
    EXPECT_LT(glm::distance(t.feet(), stopped), 0.05f) << "the lifted finger lets go of the stick";
    // Standing still could have other causes, so the stick itself is asked whether it is back at
    // zero.
    EXPECT_EQ(t.g.world().findObjectOfType<UI_MoveStick>()->Axes(), Vec2(0.0f));
}

TEST(Controls, AMouseDragTurnsOnceInEitherScheme) {
    const struct {
        const char* name;
        GameEnum::ControllerType scheme;
    } cases[] = {{"keyboard: mouse look", GameEnum::ControllerType::Keyboard},
                 {"touch: the mouse as a finger on the look area", GameEnum::ControllerType::Mobile}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Controls t(k.scheme);
        ASSERT_TRUE(t.c);
        t.g.send(InputEvent::mouseMove({1200, 500}));
        t.g.send(InputEvent::mouseDown(MouseButton::Left));
        t.g.frames(1);
        // The same 60 pixel drag is reported twice, once as a pointer position and once as
        // relative motion. Each scheme must use just one of them: counting both would turn the
        // view by 120 pixels' worth.
        t.g.send(InputEvent::mouseMove({1260, 500}));
        t.g.send(InputEvent::mouseMotion({60, 0}));
        t.g.frames(2);
        t.g.send(InputEvent::mouseUp(MouseButton::Left));
        t.g.frames(2);
        EXPECT_NEAR(t.yaw(), -60 * t.c->YawSensitive, 0.01f);
    }
}

// The attack flag is followed through a held press, a click within one frame, a click on the HUD
// and a press left down at the end. Each step builds on the state the one before it left.
TEST(Controls, AMouseButtonAttacksInTheKeyboardSchemeButNotOnAHudButton) {
    Controls t;
    ASSERT_TRUE(t.c);
    ASSERT_TRUE(t.weapon()) << "the map's gun";
    t.g.send(InputEvent::mouseMove({960, 540}));
    t.g.send(InputEvent::mouseDown(MouseButton::Left));
    t.g.frames(1);
    EXPECT_TRUE(t.weapon()->isShoot);
    t.g.send(InputEvent::mouseUp(MouseButton::Left));
    t.g.frames(1);
    EXPECT_FALSE(t.weapon()->isShoot);

    // A click within one frame still attacks for that frame, then lets go.
    t.g.send(InputEvent::mouseDown(MouseButton::Left));
    t.g.send(InputEvent::mouseUp(MouseButton::Left));
    t.g.frames(1);
    EXPECT_TRUE(t.weapon()->isShoot);
    t.g.frames(1);
    EXPECT_FALSE(t.weapon()->isShoot);

    // The switch-weapon button, bottom right: the click is the button's.
    t.g.send(InputEvent::mouseMove({1920 - 420, 1080 - 400}));
    t.g.send(InputEvent::mouseDown(MouseButton::Left));
    t.g.frames(1);
    EXPECT_EQ(GameContext::CurrentWeaponType, GameEnum::WeaponType::None)
        << "the button switched to the hand";
    // The weapon asked here is the one current after the switch, not the gun used above.
    EXPECT_FALSE(t.weapon()->isShoot) << "and nothing attacks";
    t.g.send(InputEvent::mouseUp(MouseButton::Left));
    t.g.frames(1);

    // The run ends with the mouse still down: the scene goes away in any order.
    t.g.send(InputEvent::mouseMove({960, 540}));
    t.g.send(InputEvent::mouseDown(MouseButton::Left));
    t.g.frames(1);
    // The button is left down on purpose, so the world is torn down in the middle of an attack,
    // now with the hand.
    EXPECT_TRUE(t.weapon()->isShoot);
}

TEST(Controls, InTheTouchSchemeTheMouseOnlyLooks) {
    Controls t(GameEnum::ControllerType::Mobile);
    ASSERT_TRUE(t.c);
    // The same place and button that attack in the keyboard scheme, so only the scheme can account
    // for the difference.
    t.g.send(InputEvent::mouseMove({960, 540}));
    t.g.send(InputEvent::mouseDown(MouseButton::Left));
    t.g.frames(2);
    EXPECT_FALSE(t.weapon()->isShoot);
    t.g.send(InputEvent::mouseUp(MouseButton::Left));
    t.g.frames(1);
}

TEST(Controls, ADeadPlayerStandsStill) {
    Controls t;
    ASSERT_TRUE(t.c);
    // Set directly on the controller, without going through any damage.
    t.c->IsDeath = true;
    const Vec3 from = t.feet();
    t.g.press(Key::W);
    t.g.send(InputEvent::mouseMotion({100, 0}));
    t.g.seconds(0.5);
    EXPECT_LT(glm::distance(t.feet(), from), 0.01f);
    // Movement and view are both held: W stays down for the whole half second, and the yaw must
    // remain at the 0 set by the constructor.
    EXPECT_FLOAT_EQ(t.yaw(), 0.0f);
}

}  // namespace
