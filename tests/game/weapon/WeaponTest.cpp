// The weapon loadout and the two held weapons on the game's player template: which gun a map
// shows, the switch button and F, the gun firing at what its real ray query reports, direct and
// area damage, the hand, and the attack input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/weapon/Gun.h"
#include "game/weapon/Hand.h"
#include "game/weapon/P_Weapon.h"
#include "game/weapon/UI_ButtonAttack.h"
#include "game/weapon/UI_ButtonSwitchWeapon.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::Key;
using engine::Vec3;
using playerworld::PlayerWorld;

constexpr Vec3 kStart{-10, 0, 0};  // facing -Z, along the yard's west half

// Loads the arena and a player on the given map. The map and the weapon type are set before the
// player loads, so the loadout comes up with them and a type left by an earlier test has no
// effect.
struct Armed {
    PlayerWorld g;
    P_Controller* c = nullptr;
    explicit Armed(int mapId, GameEnum::WeaponType type = GameEnum::WeaponType::Gun) {
        PlayerWorld::playOn(mapId);
        g.loadArena();
        GameContext::CurrentWeaponType = type;
        c = g.loadPlayer(kStart);
        g.frames(2);
        g.face(0.0f);
    }
    engine::GameObject* weapons() const { return g.player->findChild("CameraPlayer/Weapons"); }
    // Looks at the direct children of the weapons node and keeps the active ones with a Gun, so
    // the hand is left out even while it is shown.
    std::vector<std::string> shownGuns() const {
        std::vector<std::string> out;
        for (engine::GameObject* w : weapons()->children())
            if (w->activeSelf() && w->getComponent<Gun>()) out.push_back(w->name());
        return out;
    }
    bool handShown() const { return weapons()->findChild("Hand")->activeSelf(); }
    // Relies on the search passing over a hidden crosshair: not found counts as not shown.
    bool crosshairShown() { return g.world().find("HudControls/Crosshair") != nullptr; }
    std::string switchIcon() {
        return g.world()
            .find("HudControls/ButtonSwitchWeapon/Icon")
            ->getComponent<engine::ui::Image>()
            ->sprite.name;
    }
    // Null both when nothing is held and when the hand is held, so tests assert it before they use
    // it.
    Gun* gun() const { return dynamic_cast<Gun*>(P_Weapon::Instance().CurrentWeapon()); }
    Hand* hand() const { return weapons()->findChild("Hand")->getComponent<Hand>(); }
    /// Waits until game time `t`.
    void until(double t) { g.seconds(t - g.world().time().time); }
};

std::string state(const engine::Animator* a) {
    return a ? a->currentState() : "<none>";
}

TEST(Loadout, AMapShowsOnlyItsOwnGunAndTheCrosshair) {
    // Map 7 has no gun of its own: the list is empty and no weapon is current, while the HUD looks
    // as it does with a gun.
    const struct {
        int map;
        std::vector<std::string> guns;
    } cases[] = {{0, {"Gun_0"}}, {3, {"Gun_3"}}, {50, {"Gun_50"}}, {51, {"Gun_51"}}, {7, {}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.map);
        Armed a(k.map);
        ASSERT_TRUE(a.c);
        EXPECT_EQ(a.shownGuns(), k.guns);
        EXPECT_FALSE(a.handShown());
        EXPECT_TRUE(a.crosshairShown()) << "also when the map has no gun";
        EXPECT_EQ(a.switchIcon(), "punch_icon") << "the next press gives the hand";
        if (k.guns.empty()) {
            EXPECT_EQ(P_Weapon::Instance().CurrentWeapon(), nullptr);
            // No value is checked afterwards; the key press has to pass without a crash on the
            // null weapon.
            a.g.tapKey(Key::E);  // attack with nothing held does nothing
        } else {
            ASSERT_TRUE(a.gun());
            EXPECT_EQ(a.gun()->MapId, k.map);
        }
    }
}

TEST(Loadout, TheSwitchTogglesHandAndGunByKeyOrButton) {
    Armed a(3);
    ASSERT_TRUE(a.c);
    // The icon names what the next press will give, not what is held: with the hand out it shows
    // the gun. Two presses make a full round, done once by key and once by button.
    const struct {
        bool byButton;
        GameEnum::WeaponType type;
        bool hand;
        const char* icon;
    } steps[] = {{false, GameEnum::WeaponType::None, true, "gun_icon"},
                 {false, GameEnum::WeaponType::Gun, false, "punch_icon"},
                 {true, GameEnum::WeaponType::None, true, "gun_icon"},
                 {true, GameEnum::WeaponType::Gun, false, "punch_icon"}};
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        if (s.byButton) {
            // The point (1500, 680) on a 1920 by 1080 screen. A frame runs between pressing and
            // releasing, so the click reaches the interface as two separate steps.
            a.g.send(engine::InputEvent::mouseMove({1920 - 420, 1080 - 400}));
            a.g.send(engine::InputEvent::mouseDown(engine::MouseButton::Left));
            a.g.frames(1);
            a.g.send(engine::InputEvent::mouseUp(engine::MouseButton::Left));
            a.g.frames(1);
        } else {
            a.g.tapKey(Key::F);
        }
        EXPECT_EQ(GameContext::CurrentWeaponType, s.type);
        EXPECT_EQ(a.handShown(), s.hand);
        EXPECT_EQ(a.shownGuns(), s.hand ? std::vector<std::string>{} : std::vector<std::string>{"Gun_3"});
        EXPECT_EQ(a.crosshairShown(), !s.hand);
        EXPECT_EQ(a.switchIcon(), s.icon);
        EXPECT_EQ(P_Weapon::Instance().CurrentWeapon() == a.hand(), s.hand);
    }
}

TEST(Loadout, AGrenadeWeaponTypeChangesNothing) {
    Armed a(0);
    ASSERT_TRUE(a.c);
    // Written straight into the shared context, as the switch itself steps between None and Gun;
    // Init then has to cope with a type that is neither, and the gun stays out.
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Grenade;
    UI_ButtonSwitchWeapon::Instance().Init();
    a.g.frames(1);
    EXPECT_EQ(a.shownGuns(), std::vector<std::string>{"Gun_0"});
    EXPECT_EQ(a.switchIcon(), "punch_icon");
    EXPECT_TRUE(a.crosshairShown());
}

TEST(Gun, HoldingAttackFiresAtTheRateAtWhatTheRayStrikes) {
    Armed a(0);
    ASSERT_TRUE(a.c && a.gun());
    Gun* gun = a.gun();
    gun->Damage = 10;
    // Half a shot per second is one shot every 2 s.
    gun->FireRate = 0.5f;
    Enemy* monster = a.g.addMonster({-10, 0, -6});
    a.g.frames(2);
    monster->Stop(true);  // the first hit provokes it; it must not come for the player
    a.until(3.0);

    a.g.press(Key::E);
    a.g.frames(1);
    EXPECT_EQ(monster->Hp, 990) << "the first shot at once";
    EXPECT_TRUE(gun->MuzzleFlash->isPlaying());
    EXPECT_TRUE(gun->ShootAudio->isPlayingOneShot());
    EXPECT_EQ(a.g.effectsOut("Effect_BloodExplosion"), 1);
    EXPECT_EQ(a.g.effectsOut("Effect_HitGround"), 0);
    EXPECT_EQ(state(gun->Anim.get()), "Attack");
    // Three shots of 10 take 1000 down to 970. The fourth would come at 9 s, so 8 s lies well
    // between two shots.
    a.until(8.0);
    EXPECT_EQ(monster->Hp, 970) << "shots at 3, 5 and 7 s of game time";
    a.g.release(Key::E);
    a.g.frames(1);
    EXPECT_FALSE(gun->isShoot);
    // Past the 9 s at which a held attack would have fired again, and 3 s after the last shot, so
    // its blood effect has had its 2 s.
    a.until(10.0);
    EXPECT_EQ(monster->Hp, 970) << "released: no more shots";
    EXPECT_EQ(a.g.effectsOut("Effect_BloodExplosion"), 0) << "effects go back to the pool after 2 s";
    EXPECT_EQ(state(gun->Anim.get()), "Idle");

    // Paused with the gun ready to fire: holding attack fires nothing.
    a.g.world().setTimeScale(0.0);
    a.g.press(Key::E);
    a.g.seconds(5.0);
    EXPECT_EQ(monster->Hp, 970);
    a.g.world().setTimeScale(1.0);
    a.g.frames(1);
    // A single shot, 970 to 960: the 5 s spent paused are not made up for with extra ones.
    EXPECT_EQ(monster->Hp, 960) << "time running again, the held attack fires";
    a.g.release(Key::E);
    a.g.frames(1);

    // With sound off a shot is silent.
    Brasko::SoundManager::SoundOff();
    // The last shot fell at about 10 s, so the gun is ready again from 12 s. Stopping the source
    // clears what is left of earlier shots, so the check below speaks of the new shot alone; the
    // damage still arrives, only the sound is missing.
    a.until(13.0);
    gun->ShootAudio->stop();
    a.g.press(Key::E);
    a.g.frames(1);
    EXPECT_EQ(monster->Hp, 950);
    EXPECT_FALSE(gun->ShootAudio->isPlayingOneShot());
}

TEST(Gun, AWallInTheWayTakesTheShotAndShowsTheGroundEffect) {
    Armed a(0);
    ASSERT_TRUE(a.c && a.gun());
    a.gun()->Damage = 10;
    Enemy* monster = a.g.addMonster({-10, 0, -9});
    // The wall stands on the ground 5 m ahead, between the player at z = 0 and the monster at z =
    // -9.
    a.g.addBox({-10, 1.5f, -5}, {4, 3, 0.4f});
    a.g.frames(2);
    a.until(3.0);
    a.g.tapKey(Key::E);
    EXPECT_EQ(monster->Hp, 1000);
    EXPECT_EQ(a.g.effectsOut("Effect_HitGround"), 1);
    EXPECT_EQ(a.g.effectsOut("Effect_BloodExplosion"), 0);
}

TEST(Gun, AnAreaGunBlastsEveryMonsterNearTheHitOnce) {
    Armed a(51);  // the launcher of map 51
    ASSERT_TRUE(a.c && a.gun());
    Gun* gun = a.gun();
    ASSERT_TRUE(gun->IsArea);
    gun->Damage = 10;
    // The wall's near face is at z = -7.8, where the ray strikes. Left and right are then about
    // 1.8 m away on the ground, sqrt(1.6² + 0.8²), inside the radius of 3.5; far is more than 5.5
    // m away, outside it even with the width of its body.
    gun->AreaExplosion = 3.5f;
    // A wall ahead; two monsters beside the point the ray strikes, out of the ray's line, a third
    // well beyond the radius, and one that has a second collision volume.
    a.g.addBox({-10, 1.5f, -8}, {6, 3, 0.4f});
    Enemy* left = a.g.addMonster({-11.6f, 0, -7});
    Enemy* right = a.g.addMonster({-8.4f, 0, -7});
    Enemy* far = a.g.addMonster({-4.5f, 0, -7});
    Enemy* twice = a.g.addMonster({-10, 0, -10.5f});  // behind the wall, 2.7 m from the hit
    auto* second = twice->gameObject().addComponent<engine::SphereCollider>();
    second->isTrigger = true;
    second->radius = 0.4f;
    second->center = {0, 1.6f, 0};
    a.g.frames(2);
    // None of them may walk in the seconds before the shot, or the distances worked out above no
    // longer hold.
    for (Enemy* e : {left, right, far, twice}) e->Stop(true);
    a.until(3.0);
    a.g.tapKey(Key::E);
    EXPECT_EQ(left->Hp, 990);
    EXPECT_EQ(right->Hp, 990);
    EXPECT_EQ(far->Hp, 1000);
    // Damage is dealt per volume found, 2 * 10 here, and the wall between the hit and this monster
    // does not shield it.
    EXPECT_EQ(twice->Hp, 980) << "found through two volumes";
    EXPECT_EQ(a.g.effectsOut("Effect_Blast"), 1) << "one blast effect";
    EXPECT_EQ(a.g.effectsOut("Effect_BloodExplosion"), 0);
}

TEST(Weapons, TheAnimationFollowsAttackThenWalking) {
    for (bool withGun : {true, false}) {
        SCOPED_TRACE(withGun ? "gun" : "hand");
        Armed a(0, withGun ? GameEnum::WeaponType::Gun : GameEnum::WeaponType::None);
        ASSERT_TRUE(a.c);
        // Taken from the current weapon rather than by name, so the same steps run for the gun and
        // for the hand.
        engine::GameObject* held = &P_Weapon::Instance().CurrentWeapon()->gameObject();
        const engine::Animator* anim = held->getComponent<engine::Animator>();
        EXPECT_EQ(state(anim), "Idle");
        a.g.press(Key::W);
        a.g.seconds(0.3);
        EXPECT_EQ(state(anim), "Run");
        // W is still down here, so both states are asked for at once and the order of preference
        // shows.
        a.g.press(Key::E);
        a.g.frames(2);
        EXPECT_EQ(state(anim), "Attack") << "attacking wins over walking";
        a.g.release(Key::W);
        a.g.release(Key::E);
        a.g.seconds(0.3);
        EXPECT_EQ(state(anim), "Idle");
    }
}

TEST(Weapons, TheHandHurtsNothing) {
    Armed a(0, GameEnum::WeaponType::None);
    ASSERT_TRUE(a.c);
    // At 1.5 m straight ahead the monster is close enough that distance does not explain the
    // missing damage.
    Enemy* monster = a.g.addMonster({-10, 0, -1.5f});
    a.g.frames(2);
    monster->Stop(true);
    a.until(3.0);
    a.g.press(Key::E);
    a.g.seconds(3.0);
    // Shows that the attack did reach the hand, so the untouched monster is not just the result of
    // a lost key press.
    EXPECT_TRUE(a.hand()->isShoot);
    EXPECT_EQ(monster->Hp, 1000);
    EXPECT_FALSE(monster->IsDamage());
}

TEST(Weapons, ReleasingAttackLetsGoOfTheWeaponHeldThen) {
    Armed a(0);
    ASSERT_TRUE(a.c && a.gun());
    Gun* gun = a.gun();
    a.g.press(Key::E);
    a.g.frames(1);
    a.g.tapKey(Key::F);  // to the hand, attack still held
    // The release goes to the weapon current at that moment, the hand. The hidden gun is not told
    // and keeps its attacking flag, which is still set when it comes back out.
    a.g.release(Key::E);
    a.g.frames(1);
    EXPECT_FALSE(a.hand()->isShoot);
    EXPECT_TRUE(gun->isShoot) << "put away still attacking";
    a.g.tapKey(Key::F);
    EXPECT_TRUE(gun->isShoot) << "and attacking again when shown";
    // A fresh press and release, now with the gun current, is what finally clears its flag.
    a.g.tapKey(Key::E);
    EXPECT_FALSE(gun->isShoot);
}

TEST(Weapons, AnAttackKeyPressedAndReleasedInOneFrameDoesNotStayDown) {
    Armed a(0);
    ASSERT_TRUE(a.c && a.gun());
    a.g.press(Key::E);
    // Both events arrive before the frame runs. The press must still count for that frame, so a
    // quick tap fires, and the release takes effect in the next one.
    a.g.release(Key::E);
    a.g.frames(1);
    EXPECT_TRUE(a.gun()->isShoot) << "the attack of that frame";
    a.g.frames(1);
    EXPECT_FALSE(a.gun()->isShoot);
}

}  // namespace
