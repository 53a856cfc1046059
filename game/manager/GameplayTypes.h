#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the monsters, death areas, energy items, the magnet and the game and level managers.
void registerGameplayTypes(engine::TypeRegistry& r);
