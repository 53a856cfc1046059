/*
 * Runs the frame's input: the window source writes into a freshly cleared state first and the
 * script is fed on top of it, and input() hands the current world's state to code that holds no
 * subsystem.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/core/World.h"

namespace engine {

Status InputSubsystem::loadScript(const std::string& path) {
    Result<InputScript> s = InputScript::load(path);
    if (!s) return Status::failure(s.error());
    setScript(std::move(*s));
    return {};
}

void InputSubsystem::setScript(InputScript script) {
    player_.emplace(std::move(script));
    // A negative start means "not started", so a script that replaces another counts again from 0.
    scriptStart_ = -1.0;
}

void InputSubsystem::beginFrame() {
    state_.beginFrame();
    if (source_) source_->pump(state_);
    if (player_) {
        // Script time counts from the first frame it plays in.
        const double now = world ? world->time().unscaledTime : 0.0;
        if (scriptStart_ < 0.0) scriptStart_ = now;
        player_->feed(state_, now - scriptStart_);
    }
}

InputState& input() {
    static InputState none;
    World* w = World::current();
    InputSubsystem* s = w ? w->subsystem<InputSubsystem>() : nullptr;
    if (s) return s->state();
    none = InputState();
    return none;
}

}  // namespace engine
