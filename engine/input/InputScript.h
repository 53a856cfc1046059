#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputEvent.h"

namespace engine {

class InputState;

/// A recorded sequence of input for reproducible tests and demos. Text, one step per line, `#`
/// starts a comment. Each step begins with when it happens: `f<N>` at the N-th frame (the first
/// frame is f0) or `t<S>` at the first frame that starts S seconds of real time or later after
/// the first frame. Steps:
///
///     f10   key E down          key E up          key Space tap      (tap: down, up a frame later)
///     t1.5  mouse move 960 540  mouse motion 12 -3  mouse down left  mouse click left 960 540
///     t2    mouse wheel 1
///     f30   touch down 0 400 800  touch move 0 420 780  touch up 0 420 780  touch tap 1 1700 900
///     t3    axis leftx -0.5     button a down     button start tap
///     t4    pad connect         pad disconnect    (a controller comes or goes)
///
/// Steps of one line apply in file order within their frame. Positions and motion are window
/// pixels (within ±100000), wheel notches within ±100, fingers 0 to 9, axis values -1 to 1; a
/// number outside its range is an error on its line.
class InputScript {
public:
    struct Step {
        std::optional<int> frame;
        std::optional<double> time;
        std::vector<InputEvent> now;    ///< applied in the frame the step becomes due
        std::vector<InputEvent> later;  ///< applied one frame after (the release of a tap or click)
        int line = 0;
    };

    /// Parses a script, or fails with "<name>:<line>: <why>".
    static Result<InputScript> parse(std::string_view text, const std::string& name);
    /// Reads and parses a file; errors name the file.
    static Result<InputScript> load(const std::string& path);

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

/// Plays a script into an input state, frame by frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    /// Applies what is due in this frame; call once per frame after InputState::beginFrame().
    /// `realSeconds` is real time since the first frame.
    void feed(InputState& state, double realSeconds);
    /// True once every step, including tap releases, has been applied.
    bool finished() const;
    int frame() const { return frame_; }

private:
    InputScript script_;
    std::size_t next_ = 0;
    int frame_ = 0;
    std::vector<InputEvent> pending_;  // released next frame
};

}  // namespace engine
