#pragma once
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace bot {

/// The input a run was played with, as an input script in frame steps (`f<N>`), so that a
/// fixed-step run of the game replays it exactly.
class InputRecording {
public:
    /// Adds the events given in frame `frame` (the first frame is 0).
    void add(int frame, const std::vector<engine::InputEvent>& events);
    /// The script: `header` as comment lines, then one step per line.
    std::string script(const std::string& header) const;

    /// One event as a script step's words ("key W down", "mouse motion 12 -3"); empty for an
    /// event a script cannot hold.
    static std::string words(const engine::InputEvent& e);

private:
    std::vector<std::string> lines_;
};

}  // namespace bot
