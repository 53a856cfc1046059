#include "engine/input/InputSubsystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Counts what a game component polling the keys sees, frame by frame.
class KeyWatcher : public Component {
public:
    NR_COMPONENT(KeyWatcher);
    std::vector<std::string> log;
    void update() override {
        const InputState& in = input();
        std::string s;
        if (in.keyDown(Key::E)) s += "E down ";
        if (in.key(Key::E)) s += "E held ";
        if (in.keyUp(Key::E)) s += "E up ";
        for (const PointerEvent& p : in.pointerEvents()) {
            s += p.phase == PointerEvent::Phase::Down ? "press "
                 : p.phase == PointerEvent::Phase::Up ? "release "
                                                      : "";
        }
        log.push_back(s);
    }
};

TEST(InputSubsystem, ScriptDrivesWhatComponentsPollHeadless) {
    World w;
    auto* input = w.addSubsystem(std::make_unique<InputSubsystem>());
    auto script = InputScript::parse("f1 key E tap\nf3 mouse click left 960 540\nt0.1 key E down", "run");
    ASSERT_TRUE(script);
    input->setScript(*script);
    auto* watcher = w.createObject("watcher")->addComponent<KeyWatcher>();
    test::runFrames(w, 8);
    // The watcher was made before the first frame, so log[k] is frame k.
    const std::vector<std::string> expected = {
        "", "E down E held ", "E up ", "press ", "release ", "", "E down E held ", "E held ",
    };  // t0.1 falls on frame 6 at 60 frames per second
    EXPECT_EQ(watcher->log, expected);
}

TEST(InputSubsystem, WithoutOneInputIsQuiet) {
    World w;
    EXPECT_FALSE(input().key(Key::E));
    EXPECT_TRUE(input().pointerEvents().empty());
}

}  // namespace
}  // namespace engine
