/*
 * Drives a real SDL platform without a visible window: tests push SDL events, pump them into an
 * InputState and check keys, touches, gamepad, focus and app events. The fixture's tests share one
 * hidden 400 by 200 platform, so a test that changes its hooks, its relative mouse or the
 * listeners puts them back before it ends. An input test calls beginFrame before a pump whose
 * presses and releases it wants to see as new. Lifecycle events are the exception to the queue,
 * since their hooks run on the pushing thread while game code hears of them at the next pump. The
 * last test needs a machine without a display and runs in a child process.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/platform/GlContext.h"

namespace engine {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    // The size matters to later tests: touch positions arrive as fractions and are expected in
    // pixels of this 400 by 200 window.
    static void SetUpTestSuite() {
        PlatformOptions o;
        o.width = 400;
        o.height = 200;
        o.hidden = true;
        o.targetFrameRate = 0;
        Result<std::unique_ptr<Platform>> opened = Platform::create(o);
        ASSERT_TRUE(opened) << opened.error();
        platform_ = std::move(opened.value());
    }
    static void TearDownTestSuite() { platform_.reset(); }
    // Drops what window creation or the previous test left in the queue, so a pump sees just the
    // events the test pushes.
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // Only the scancode and the state are filled in; the keycode stays 0, so the key has to be
    // recognised by its scancode.
    static void pushKey(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // The window id stays 0, so the event has to be taken without matching it to the platform's
    // own window.
    static void pushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    static inline std::unique_ptr<Platform> platform_;
};

TEST_F(PlatformTest, MakesAGles3ContextWithoutADisplay) {
    EXPECT_EQ(platform_->drawableSize(), glm::ivec2(400, 200));
    EXPECT_EQ(Platform::current(), platform_.get());
    ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
    // Starting from 0 makes both checks below fail if SDL writes nothing.
    int profile = 0, major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
    EXPECT_GE(major, 3);
}

TEST_F(PlatformTest, SdlKeysBecomeTheGamesKeys) {
    // Escape is listed twice because the back key of a phone maps to it as well. Each row releases
    // its key before the next begins, so the second Escape is a fresh press.
    const std::vector<std::pair<SDL_Scancode, Key>> keys = {
        {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_G, Key::G},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_H, Key::H},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    };
    InputState s;
    for (const auto& [sc, key] : keys) {
        // Press and release get a frame each, because keyDown and keyUp report what changed in the
        // current frame.
        s.beginFrame();
        pushKey(sc, true);
        platform_->pump(s);
        EXPECT_TRUE(s.keyDown(key)) << keyName(key);
        s.beginFrame();
        pushKey(sc, false);
        platform_->pump(s);
        EXPECT_TRUE(s.keyUp(key)) << keyName(key);
    }
}

TEST_F(PlatformTest, TouchesAreNotCountedTwiceAsMouse) {
    InputState s;
    s.beginFrame();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 123456789;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    SDL_Event m{};  // what SDL makes of the same touch for mouse-only programs
    m.type = SDL_MOUSEBUTTONDOWN;
    // This id marks a mouse event that SDL derived from a touch. Taken as a real click, it would
    // add a second pointer event and hold the left button down.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&m);
    platform_->pump(s);
    ASSERT_EQ(s.pointerEvents().size(), 1u);
    EXPECT_EQ(s.pointerEvents()[0].pointer, 0);  // the first finger, whatever SDL's id
    // SDL gives finger positions as fractions of the window: 0.5 of 400 is 200 and 0.25 of 200 is
    // 50.
    EXPECT_EQ(s.pointerEvents()[0].position, glm::vec2(200, 50));
    EXPECT_FALSE(s.mouseButton(MouseButton::Left));
    s.beginFrame();
    // The event is reused with its finger id, so the lift is matched to touch 0, which stays
    // readable with phase Ended in the frame where it ends.
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    platform_->pump(s);
    EXPECT_EQ(s.touch(0)->phase, TouchPhase::Ended);
}

TEST_F(PlatformTest, FocusGovernsRelativeMouseAndHeldKeys) {
    std::vector<AppEvent> seen;
    // The listener refers to a local vector, so it must be unsubscribed before the test returns;
    // the dispatcher outlives the test.
    const int id = AppEvents::subscribe([&](AppEvent e) { seen.push_back(e); });
    InputState s;
    platform_->setRelativeMouse(true);
    s.beginFrame();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    // The press sits behind the first loss in the queue and so survives it; the second loss below
    // is what lets the key go. Both losses are reported, hence two FocusLost entries at the end.
    pushKey(SDL_SCANCODE_W, true);  // still held when the focus goes
    platform_->pump(s);
    EXPECT_FALSE(platform_->focused());
    EXPECT_FALSE(platform_->relativeMouseActive());
    s.beginFrame();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    platform_->pump(s);
    EXPECT_FALSE(s.key(Key::W));  // released, or it would stick forever
    EXPECT_TRUE(s.keyUp(Key::W));
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform_->pump(s);
    EXPECT_TRUE(platform_->focused());
    platform_->setRelativeMouse(false);
    EXPECT_FALSE(platform_->relativeMouseActive());
    EXPECT_EQ(seen, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::FocusLost, AppEvent::FocusGained}));
    AppEvents::unsubscribe(id);
}

/// Pushes an event of that type from another thread, as a phone's system delivers them.
void pushFromAnotherThread(Uint32 type) {
    // The join makes the call synchronous: when it returns, the event is queued and any hook has
    // finished, so the test may read what the hook wrote.
    std::thread([type] {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }).join();
}

TEST_F(PlatformTest, LeavingForTheBackgroundIsHandledBeforeTheQueueIsRead) {
    std::vector<AppEvent> seen;
    const int id = AppEvents::subscribe([&](AppEvent e) {
        if (e == AppEvent::DidEnterBackground || e == AppEvent::DidEnterForeground) seen.push_back(e);
    });
    // The hooks run on another thread, so the counters are atomic; hookThread can be plain because
    // the join orders its write before the read.
    std::atomic<int> left = 0, back = 0;
    std::thread::id hookThread;
    // The first hook is for leaving and the second for returning. Both refer to locals of this
    // test while the platform lives on, which is why they are cleared at the end.
    platform_->setLifecycleHooks({[&] {
                                      ++left;
                                      hookThread = std::this_thread::get_id();
                                  },
                                  [&] { ++back; }});
    InputState s;
    s.beginFrame();
    pushKey(SDL_SCANCODE_W, true);
    platform_->pump(s);
    ASSERT_TRUE(s.key(Key::W));

    // The hooks run on the delivering thread at once, however many of the pair arrive.
    pushFromAnotherThread(SDL_APP_WILLENTERBACKGROUND);
    // Leaving arrives as two events, and the second must find the leave already dealt with, so the
    // hook counts 1 and not 2.
    pushFromAnotherThread(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_EQ(left, 1);
    EXPECT_NE(hookThread, std::this_thread::get_id());
    EXPECT_TRUE(seen.empty());  // game code waits for the main loop
    s.beginFrame();
    platform_->pump(s);
    EXPECT_TRUE(platform_->inBackground());
    EXPECT_FALSE(s.key(Key::W));  // nothing stays held while away
    EXPECT_EQ(seen, std::vector<AppEvent>{AppEvent::DidEnterBackground});

    // Taken before the return, so the test can tell a context that survived the trip (same number)
    // from one that was lost (higher number).
    const std::uint64_t generation = GlContext::generation();
    pushFromAnotherThread(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(back, 1);
    platform_->pump(s);
    EXPECT_FALSE(platform_->inBackground());
    EXPECT_EQ(seen, (std::vector<AppEvent>{AppEvent::DidEnterBackground, AppEvent::DidEnterForeground}));
    EXPECT_EQ(GlContext::generation(), generation);  // the context survived: nothing re-made

    pushFromAnotherThread(SDL_APP_DIDENTERFOREGROUND);  // a return without a leave is no trip
    // Losing the device raises the generation without counting as a trip: neither the return hook
    // nor the listener gets another call.
    pushFromAnotherThread(SDL_RENDER_DEVICE_RESET);
    platform_->pump(s);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(GlContext::generation(), generation);  // a lost device makes the GL objects anew
    EXPECT_TRUE(GlContext::alive());

    platform_->setLifecycleHooks({});
    AppEvents::unsubscribe(id);
}

/// A controller SDL itself believes in: buttons and axes in the game controller layout, and a
/// motor that records what it is asked for.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    // Static because the rumble callback is a plain C function pointer, made from a lambda without
    // captures, and cannot reach a pad object.
    static inline std::vector<Uint16> rumbles;

    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        // SDL checks this field and refuses a description whose version does not match.
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "test pad";
        d.Rumble = [](void*, Uint16 low, Uint16) {
            rumbles.push_back(low);
            return 0;
        };
        // A negative index means the attach failed; joystick then stays null and the destructor
        // has nothing to undo.
        index = SDL_JoystickAttachVirtualEx(&d);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    // The handle is closed before its device is detached, and each step is skipped if the test has
    // already done it.
    ~VirtualPad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) detach();
    }
    void detach() {
        SDL_JoystickDetachVirtual(index);
        // Marks the device as gone, so the destructor does not detach it a second time.
        index = -1;
    }
};

TEST_F(PlatformTest, AControllerThroughSdlPlaysAndRumblesAndItsGoingIsHeard) {
    // The hidden test window never has the focus, without which SDL keeps a controller quiet.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    InputState s;
    auto pump = [&] {
        s.beginFrame();
        platform_->pump(s);
    };
    {
        VirtualPad pad;
        ASSERT_GE(pad.index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(pad.index));
        pump();
        EXPECT_EQ(s.gamepads(), 1);
        EXPECT_TRUE(s.gamepadConnected());
        pump();
        EXPECT_EQ(s.gamepads(), 1) << "counted once";

        // The full negative value must come out as -1; dividing by 32767 alone would give about
        // -1.00003 and fail. For the other stick 16384 / 32767 is about 0.5.
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
        SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
        pump();
        EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), -1.0f);
        EXPECT_NEAR(s.gamepadAxis(GamepadAxis::RightY), 0.5f, 0.01f);
        EXPECT_TRUE(s.gamepadButtonDown(GamepadButton::Start));
        EXPECT_EQ(s.lastDevice(), InputDevice::Gamepad);
        SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        pump();
        EXPECT_TRUE(s.gamepadButtonUp(GamepadButton::Start));
        EXPECT_GT(s.gamepadAxis(GamepadAxis::TriggerRight), 0.9f);

        // The game's vibration reaches the controller's motor.
        VirtualPad::rumbles.clear();
        EXPECT_TRUE(Haptics::vibrate(0.2f, 0.5f));
        ASSERT_EQ(VirtualPad::rumbles.size(), 1u);
        // Half strength of the 16-bit motor range 0xFFFF is about 0x7FFF, with 2 allowed for
        // rounding.
        EXPECT_NEAR(VirtualPad::rumbles[0], 0x7FFF, 2);

        // X is held, and the left stick still fully deflected, when the pad goes away, so the
        // checks after the block show that both are reset although no release event comes.
        SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
        pump();
        ASSERT_TRUE(s.gamepadButton(GamepadButton::X));
        SDL_JoystickClose(pad.joystick);
        // Cleared by hand so that the destructor does not close the handle again.
        pad.joystick = nullptr;
        pad.detach();
        pump();
    }
    EXPECT_TRUE(s.gamepadDisconnected());
    EXPECT_EQ(s.gamepads(), 0);
    EXPECT_FALSE(s.gamepadButton(GamepadButton::X)) << "let go of with the controller";
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), 0.0f);
    EXPECT_FALSE(Haptics::vibrate(0.2f, 0.5f)) << "no motor left";
}

TEST(AppEvents, ListenersRunInOrderAndMayLeaveDuringADispatch) {
    std::vector<std::string> calls;
    int second = 0;
    // The listener holds a reference to second, which gets its real id only on the next subscribe,
    // before anything is dispatched.
    const int first = AppEvents::subscribe([&](AppEvent) {
        calls.push_back("first");
        AppEvents::unsubscribe(second);  // leaves before its turn: not called
    });
    second = AppEvents::subscribe([&](AppEvent) { calls.push_back("second"); });
    int third = 0;
    third = AppEvents::subscribe([&](AppEvent) {
        calls.push_back("third");
        AppEvents::unsubscribe(third);  // leaves from inside its own call
    });
    AppEvents::dispatch(AppEvent::DidEnterBackground);
    AppEvents::dispatch(AppEvent::DidEnterForeground);
    // In the first dispatch, first removes second, and third runs and removes itself; the second
    // dispatch finds only first, whose repeated removal of second does nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "first"}));
    AppEvents::unsubscribe(first);
}

TEST(Haptics, CountsRequestsAndIsHarmlessWithoutADevice) {
    // The counter is shared by the whole program, and the controller test makes requests too, so
    // it starts from 0 here. Requests count even when vibrate returns false.
    Haptics::resetCount();
    EXPECT_FALSE(Haptics::vibrate());
    EXPECT_FALSE(Haptics::vibrate(0.5f, 2.0f));
    EXPECT_EQ(Haptics::requests(), 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The environment is changed in the child only, so the other tests keep their driver. Exit code 3
// stands for a refused platform and 1 for one that opened, and the message must appear on stderr
// as well.
TEST(PlatformWithoutDisplay, SaysSoInsteadOfDrawingWhereNobodySees) {
    // In a child process, as on a machine with no display: nothing names the offscreen driver
    // and no X server answers. (The child ends at once: SDL's probing leaves D-Bus buffers behind.)
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            setenv("DISPLAY", ":nonexistent", 1);
            PlatformOptions o;
            o.hidden = true;
            const Result<std::unique_ptr<Platform>> opened = Platform::create(o);
            std::fprintf(stderr, "%s\n", opened.error().c_str());
            std::_Exit(opened ? 1 : 3);
        },
        ::testing::ExitedWithCode(3), "no display for a window; run with --headless");
}

}  // namespace
}  // namespace engine
