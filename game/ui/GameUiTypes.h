#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the run's HUD widgets and the win and lose popups.
void registerGameUiTypes(engine::TypeRegistry& r);
