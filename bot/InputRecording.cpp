/*
 * Turns input events into script lines, such as "f12 key W down" for a key pressed in frame 12.
 * Lines are kept in the order they were added, and nothing sorts them by frame, so callers must
 * add frames in rising order.
 */
#include "bot/InputRecording.h"

#include <sstream>

#include <fmt/format.h>

namespace bot {

using Type = engine::InputEvent::Type;

std::string InputRecording::words(const engine::InputEvent& e) {
    switch (e.type) {
        case Type::KeyDown:
            return fmt::format("key {} down", engine::keyName(e.key));
        case Type::KeyUp:
            return fmt::format("key {} up", engine::keyName(e.key));
        // Shortest round-trip forms: the script reads back the very same numbers.
        case Type::MouseMotion:
            return fmt::format("mouse motion {} {}", e.delta.x, e.delta.y);
        case Type::MouseMove:
            return fmt::format("mouse move {} {}", e.position.x, e.position.y);
        // The empty string tells add() to write no line for this event.
        default:
            return {};
    }
}

void InputRecording::add(int frame, const std::vector<engine::InputEvent>& events) {
    for (const engine::InputEvent& e : events)
        if (std::string w = words(e); !w.empty()) lines_.push_back(fmt::format("f{} {}", frame, w));
}

std::string InputRecording::script(const std::string& header) const {
    std::ostringstream out;
    std::istringstream lines(header);
    // Every line of the header gets its own mark, so none of it can be read as a step; an empty
    // header adds nothing.
    for (std::string line; std::getline(lines, line);) out << "# " << line << "\n";
    for (const std::string& l : lines_) out << l << "\n";
    return out.str();
}

}  // namespace bot
