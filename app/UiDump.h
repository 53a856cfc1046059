#pragma once
#include <iosfwd>

namespace engine {
class World;
}

/// Writes the interface tree as JSON: elements with their screen rectangles, texts and buttons.
void writeUiDump(engine::World& world, std::ostream& out);
