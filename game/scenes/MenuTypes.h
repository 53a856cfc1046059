#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the scene flow, the menu, its map lists and popups, the run's pause, settings and
/// booster components, and their handlers.
void registerMenuTypes(engine::TypeRegistry& r);
