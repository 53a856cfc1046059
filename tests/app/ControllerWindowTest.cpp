// The game in a window with a controller that SDL itself reports: plugged in during the run,
// it walks the player, holds the trigger to shoot, feels each shot in its motor and pauses the
// run with Start. The whole way from SDL's events through the game, not only our own input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/GameRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "game/weapon/Gun.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<Uint16> gRumbles;

int rumble(void*, Uint16 low, Uint16) {
    gRumbles.push_back(low);
    return 0;
}

TEST(ControllerWindow, AControllerPluggedInMidRunWalksShootsRumblesAndPauses) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The offscreen window never has the focus, without which SDL keeps controllers quiet.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    test::TempDir dir;
    {
        auto store = engine::SettingsStore::openProfile(dir.path()).valueOr(nullptr);
        ASSERT_TRUE(store);
        store->setInt("vibration", 1);
    }
    AppOptions o;
    o.dataDir = dir.path();
    o.resources = test::resourceDir();
    o.run.map = 50;
    o.run.play = 0;
    o.frames = 200;
    o.window.fixedStep = true;
    o.window.platform.width = 480;
    o.window.platform.height = 270;
    o.window.platform.vsync = false;
    o.window.platform.targetFrameRate = 0;

    int pad = -1;
    SDL_Joystick* joystick = nullptr;
    engine::Vec3 start{0.0f}, walked{0.0f};
    bool shooting = false, paused = false;
    int gamepads = 0;
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); };
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
    };
    const FrameHook hook = [&](engine::World& world, long long frame) {
        engine::GameObject* player = world.find("Player");
        switch (frame) {
            case 10: {
                ASSERT_TRUE(player);
                start = player->transform().position();
                SDL_VirtualJoystickDesc d{};
                d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                d.naxes = SDL_CONTROLLER_AXIS_MAX;
                d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                d.name = "test pad";
                d.Rumble = rumble;
                pad = SDL_JoystickAttachVirtualEx(&d);
                ASSERT_GE(pad, 0) << SDL_GetError();
                joystick = SDL_JoystickOpen(pad);
                // Triggers rest at the bottom of their axis.
                axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
                axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
                break;
            }
            case 12:
                gamepads = engine::input().gamepads();
                axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // back, away from the yard's monsters
                break;
            case 50:
                axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
                walked = player->transform().position();
                gRumbles.clear();
                axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
                break;
            case 80:
                if (Gun* gun = world.findObjectOfType<Gun>()) shooting = gun->isShoot;
                axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
                button(SDL_CONTROLLER_BUTTON_START, true);
                break;
            case 82:
                button(SDL_CONTROLLER_BUTTON_START, false);
                break;
            case 199:
                paused = world.time().timeScale == 0.0;
                break;
            default:
                break;
        }
    };
    ASSERT_EQ(runGame(o, hook), 0);
    if (joystick) SDL_JoystickClose(joystick);
    if (pad >= 0) SDL_JoystickDetachVirtual(pad);

    EXPECT_EQ(gamepads, 1) << "picked up as it came";
    EXPECT_GT(glm::distance(start, walked), 0.5f) << "the left stick walks";
    EXPECT_TRUE(shooting) << "the right trigger holds the attack";
    EXPECT_FALSE(gRumbles.empty()) << "each shot is felt in the controller";
    EXPECT_TRUE(paused) << "Start pauses the run";
}

}  // namespace
