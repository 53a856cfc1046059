#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "fuzz/FuzzTargets.h"

int fuzzInputScript(const uint8_t* data, size_t size) {
    auto script =
        engine::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!script) return 0;
    // Played as a run plays it: frame by frame, with time going by, until every step is applied.
    engine::InputState state;
    engine::InputScriptPlayer player(std::move(*script));
    double seconds = 0.0;
    for (int frame = 0; frame < 2000 && !player.finished(); ++frame) {
        state.beginFrame();
        player.feed(state, seconds);
        seconds += frame < 1000 ? 1.0 / 60.0 : 1e6;  // then leaps, so late time steps come due
    }
    return 0;
}
