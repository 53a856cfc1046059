#pragma once

#include "engine/core/Math.h"

namespace engine {

/// What the player asks of the first-person character this frame. Keyboard, touch and gamepad
/// all map onto these axes.
struct CharacterInput {
    Vec2 move{0.0f};  ///< x: strafe right, y: forward; length up to 1
    Vec2 look{0.0f};  ///< this frame's look delta: x to the right, y upwards (before sensitivity)
    bool jump = false;
};

}  // namespace engine
