#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the run's HUD widgets (with the monster portraits they show) and the win and lose popups.
void registerGameUiTypes(engine::TypeRegistry& r);
