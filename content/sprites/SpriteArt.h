#pragma once

#include "content/sprites/AtlasBuilder.h"

namespace sprites {

/// Colours shared by the HUD (linear 0-1).
namespace palette {
inline constexpr Colour danger{0.84f, 0.15f, 0.18f, 1.f};
inline constexpr Colour energy{0.45f, 1.0f, 0.40f, 1.f};
inline constexpr Colour diamond{0.37f, 0.83f, 1.0f, 1.f};
inline constexpr Colour locked{0.45f, 0.45f, 0.48f, 1.f};
inline constexpr Colour white{0.96f, 0.96f, 0.96f, 1.f};
inline constexpr Colour ink{0.05f, 0.05f, 0.06f, 1.f};
}  // namespace palette

/// Icons of the HUD, the popups and the menu: weapons, switches, currency, medals, boosters.
void drawIcons(AtlasBuilder& atlas);
/// Button faces, panels, bars, the crosshair and the move stick; the stretchable ones carry
/// nine-slice borders.
void drawFrames(AtlasBuilder& atlas);
/// One portrait per monster, named "portrait_" + the map id.
void drawPortraits(AtlasBuilder& atlas);
/// The menu's pictures: the pointing hand of the first map's hint.
void drawMenuArt(AtlasBuilder& atlas);

}  // namespace sprites
