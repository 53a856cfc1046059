#pragma once
// Tweens of what the interface draws, on the world's Tweens subsystem.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class Graphic;

/// Tweens the opacity (colour alpha) of an image or a text from its current value; a duration
/// of 0 sets it at once. The tween belongs to the graphic's object.
Tween tweenAlpha(Graphic& graphic, float to, double duration);
/// Tweens the whole colour, alpha included.
Tween tweenColor(Graphic& graphic, const Vec4& to, double duration);

}  // namespace engine::ui
