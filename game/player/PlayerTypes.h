#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the player's and the weapons' component types: the controller, its notifications,
/// shield and controls, the weapon loadout, gun, hand, grenade and their HUD buttons.
void registerPlayerTypes(engine::TypeRegistry& r);
