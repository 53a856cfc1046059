#pragma once

#include <string>
#include <vector>

#include "content/textures/Image.h"

namespace textures {

/// One generated surface: written as textures/<name>.png. Colours are linear albedo scaled so
/// that the picture's mean sits near the middle of the 8-bit range; materials scale them down to
/// the surface's real brightness, which keeps the detail of dark surfaces out of the lowest codes.
struct TextureRecipe {
    std::string name;
    int width;
    int height;
    bool tiles;  ///< seamless in both directions (surfaces laid out in metres)
    Image (*paint)(int width, int height);
};

/// Every texture the maps and figures use.
const std::vector<TextureRecipe>& textureRecipes();

// The street block.
Image paintAsphalt(int w, int h);
Image paintSidewalk(int w, int h);
Image paintBrick(int w, int h);
Image paintPlaster(int w, int h);
/// Window panes in a 4 x 4 grid: two rows of lit rooms, a row of dark panes, then a lit shop
/// front across the bottom row. Drawn unlit, so the dark ones are painted dark.
Image paintWindows(int w, int h);
Image paintGlassDark(int w, int h);
Image paintChainLink(int w, int h);
Image paintStripesRed(int w, int h);
Image paintMetalPainted(int w, int h);
Image paintWoodPlanks(int w, int h);
Image paintShopFront(int w, int h);
/// A light cone's brightness along its height, for the additive shafts under lamps.
Image paintLightShaft(int w, int h);
/// Quarters: black plastic, red lens, clear lens, number plate.
Image paintCarTrim(int w, int h);

// The warehouse.
Image paintCorrugated(int w, int h);
Image paintConcreteFloor(int w, int h);
Image paintConcrete(int w, int h);
Image paintCrateWood(int w, int h);
Image paintCardboard(int w, int h);
Image paintStripesYellow(int w, int h);
/// Left half blue (uprights), right half orange (beams).
Image paintRackPaint(int w, int h);
/// Quarters: cardboard, pallet wood, stretch-wrapped load, painted drum.
Image paintGoods(int w, int h);

// The monsters.
Image paintSkinPale(int w, int h);
Image paintSkinDark(int w, int h);

// The factory yard.
Image paintRustSteel(int w, int h);
Image paintMachinePaint(int w, int h);
Image paintYardConcrete(int w, int h);
Image paintGrating(int w, int h);
Image paintTankPaint(int w, int h);
/// Dark crust plates on glowing melt, drawn unlit.
Image paintMoltenCrust(int w, int h);
// The winter forest.
Image paintWinterSnow(int w, int h);
Image paintWinterIce(int w, int h);
/// Strips side by side: bark (first quarter), needles (second), snow lying on needles (right
/// half, from a tier's top at v = 0 to its rim at v = 1).
Image paintWinterPineAtlas(int w, int h);
/// Snow on a stone's top (small v), granite below.
Image paintWinterRockSnow(int w, int h);
Image paintWinterLogWall(int w, int h);
Image paintWinterCabinWindow(int w, int h);
// The building of the death pits. The wall picture runs from the ceiling (top) to the floor.
Image paintDeathRoomWall(int w, int h);
Image paintDeathRoomFloor(int w, int h);
Image paintDeathRoomCeiling(int w, int h);
Image paintEnamelChipped(int w, int h);
Image paintMattress(int w, int h);
/// A dried stain whose alpha fades out towards the edges.
Image paintDriedStain(int w, int h);
Image paintSkinHunched(int w, int h);
// The hedge maze.
Image paintHedge(int w, int h);
Image paintGravel(int w, int h);
/// Concrete with stains that run down from the top (v = 0) and damp rising at the foot (v = 1).
Image paintWallStained(int w, int h);

// The quarry.
/// Rock beds running along u, cut by joints.
Image paintQuarryRock(int w, int h);
Image paintQuarryGravel(int w, int h);
/// A flame card: its foot at the bottom edge, black where there is no flame (drawn additively).
Image paintFlame(int w, int h);

// What the player holds.
/// The cells of HeldAtlas.h: the guns' metals, plastic and wood, the hands and the grenade.
Image paintHeld(int w, int h);

}  // namespace textures
