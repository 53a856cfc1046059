/*
 * Prints the world's interface tree as JSON, indented by two spaces.
 */
#include "app/UiDump.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/ui/UiSystem.h"

void writeUiDump(engine::World& world, std::ostream& out) {
    out << engine::ui::UiSystem::of(world).dump().dump(2) << "\n";
}
