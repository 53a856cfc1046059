#pragma once
#include "app/UiOptions.h"

namespace engine {
class World;
}

/// Adds the tween, animation, view quality and interface subsystems to a world, before its first
/// scene loads (their asset kinds check scene data).
void installUiSubsystems(engine::World& world, const UiToolOptions& options);
