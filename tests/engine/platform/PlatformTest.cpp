#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformOptions o;
        o.width = 400;
        o.height = 200;
        o.hidden = true;
        o.targetFrameRate = 0;
        std::string error;
        platform_ = Platform::create(o, &error);
        ASSERT_TRUE(platform_) << error;
    }
    static void TearDownTestSuite() { platform_.reset(); }
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    static void pushKey(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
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
    int profile = 0, major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
    EXPECT_GE(major, 3);
}

TEST_F(PlatformTest, SdlKeysBecomeTheGamesKeys) {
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
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&m);
    platform_->pump(s);
    ASSERT_EQ(s.pointerEvents().size(), 1u);
    EXPECT_EQ(s.pointerEvents()[0].pointer, 0);  // the first finger, whatever SDL's id
    EXPECT_EQ(s.pointerEvents()[0].position, glm::vec2(200, 50));
    EXPECT_FALSE(s.mouseButton(MouseButton::Left));
    s.beginFrame();
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    platform_->pump(s);
    EXPECT_EQ(s.touch(0)->phase, TouchPhase::Ended);
}

TEST_F(PlatformTest, FocusGovernsRelativeMouseAndHeldKeys) {
    std::vector<AppEvent> seen;
    const int id = AppEvents::subscribe([&](AppEvent e) { seen.push_back(e); });
    InputState s;
    platform_->setRelativeMouse(true);
    s.beginFrame();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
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

TEST(AppEvents, ListenersRunInOrderAndMayLeaveDuringADispatch) {
    std::vector<std::string> calls;
    int second = 0;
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
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "first"}));
    AppEvents::unsubscribe(first);
}

TEST(Haptics, CountsRequestsAndIsHarmlessWithoutADevice) {
    Haptics::resetCount();
    EXPECT_FALSE(Haptics::vibrate());
    EXPECT_FALSE(Haptics::vibrate(0.5f, 2.0f));
    EXPECT_EQ(Haptics::requests(), 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PlatformWithoutDisplay, SaysSoInsteadOfDrawingWhereNobodySees) {
    // In a child process, as on a machine with no display: nothing names the offscreen driver
    // and no X server answers. (The child ends at once: SDL's probing leaves D-Bus buffers behind.)
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            setenv("DISPLAY", ":nonexistent", 1);
            std::string error;
            PlatformOptions o;
            o.hidden = true;
            const bool opened = Platform::create(o, &error) != nullptr;
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(opened ? 1 : 3);
        },
        ::testing::ExitedWithCode(3), "no display for a window; run with --headless");
}

}  // namespace
}  // namespace engine
