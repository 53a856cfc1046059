#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

namespace engine {

/// The frame's input: at the start of every frame it clears the per-frame state, takes the
/// window's events (when there is a window) and then the input script's steps (when there is one).
class InputSubsystem : public Subsystem {
public:
    explicit InputSubsystem(InputSource* source = nullptr) : source_(source) {}

    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }
    /// Plays a script from the next frame on; fails with "file:line: why".
    Status loadScript(const std::string& path);
    void setScript(InputScript script);
    const InputScriptPlayer* script() const { return player_ ? &*player_ : nullptr; }

    void beginFrame() override;

    InputState& state() { return state_; }

private:
    InputState state_;
    InputSource* source_ = nullptr;
    std::optional<InputScriptPlayer> player_;
    double scriptStart_ = -1.0;
};

/// The current world's input state (an empty one when the world has no input subsystem).
InputState& input();

}  // namespace engine
