#pragma once

namespace engine {
class World;
}

/// Lets a controller work every screen of the world's interface: the focus navigator, with the
/// popups' close, No and Resume buttons as what its back button presses.
void InstallControllerFocus(engine::World& world);
