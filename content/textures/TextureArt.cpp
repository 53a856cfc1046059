/*
 * Ties each texture's name to its size, its tiling flag and the function that paints it. Nothing
 * is painted here: the table holds plain function pointers, and a picture comes into being when a
 * caller passes a recipe's width and height to its paint function.
 */
#include "content/textures/TextureArt.h"

namespace textures {

// Builds the table on the first call and hands out the same one afterwards, read-only.
const std::vector<TextureRecipe>& textureRecipes() {
    // Fields go by position: name, width, height, tiles, painter. Swapped sizes would still
    // compile, so take care with oblong pictures such as "flame", 64 wide and 128 high. Names
    // become file names, so each must be unique. Every side is a power of two, so halving drops no
    // row or column; "held" at 512x256 also gives each of its four by two cells 128x128 pixels.
    // The flag is false where opposite edges need not meet, as in "maze_wall_stained", whose
    // stains change from top to foot.
    static const std::vector<TextureRecipe> recipes = {
        {"asphalt", 512, 512, true, paintAsphalt},
        {"sidewalk", 512, 512, true, paintSidewalk},
        {"brick", 512, 512, true, paintBrick},
        {"plaster", 512, 512, true, paintPlaster},
        {"windows", 512, 512, false, paintWindows},
        {"glass_dark", 128, 128, false, paintGlassDark},
        {"chainlink", 256, 256, true, paintChainLink},
        {"stripes_red", 256, 256, true, paintStripesRed},
        {"metal_painted", 256, 256, true, paintMetalPainted},
        {"light_shaft", 64, 128, false, paintLightShaft},
        {"car_trim", 128, 128, false, paintCarTrim},
        {"wood_planks", 256, 256, true, paintWoodPlanks},
        {"corrugated", 512, 512, true, paintCorrugated},
        {"concrete_floor", 512, 512, true, paintConcreteFloor},
        {"concrete", 256, 256, true, paintConcrete},
        {"crate_wood", 256, 256, false, paintCrateWood},
        {"cardboard", 256, 256, false, paintCardboard},
        {"stripes_yellow", 256, 256, true, paintStripesYellow},
        {"rack_paint", 64, 64, false, paintRackPaint},
        {"goods", 512, 512, false, paintGoods},
        {"skin_pale", 256, 256, true, paintSkinPale},
        {"skin_dark", 256, 256, true, paintSkinDark},
        {"ind_rust", 512, 512, true, paintRustSteel},
        {"ind_machine", 512, 512, true, paintMachinePaint},
        {"ind_yard", 512, 512, true, paintYardConcrete},
        {"ind_grating", 128, 128, true, paintGrating},
        {"ind_tank", 512, 512, true, paintTankPaint},
        {"ind_molten", 256, 256, true, paintMoltenCrust},
        {"winter_snow", 512, 512, true, paintWinterSnow},
        {"winter_ice", 512, 512, true, paintWinterIce},
        {"winter_pine_atlas", 512, 512, false, paintWinterPineAtlas},
        {"winter_rock_snow", 256, 256, false, paintWinterRockSnow},
        {"winter_log_wall", 256, 256, true, paintWinterLogWall},
        {"winter_cabin_window", 128, 128, false, paintWinterCabinWindow},
        {"dr_wall", 512, 512, false, paintDeathRoomWall},
        {"dr_floor", 512, 512, true, paintDeathRoomFloor},
        {"dr_ceiling", 512, 512, true, paintDeathRoomCeiling},
        {"enamel_chipped", 256, 256, true, paintEnamelChipped},
        {"mattress", 256, 256, true, paintMattress},
        {"stain_dried", 256, 256, false, paintDriedStain},
        {"skin_hunched", 256, 256, true, paintSkinHunched},
        {"maze_hedge", 512, 512, true, paintHedge},
        {"maze_gravel", 512, 512, true, paintGravel},
        {"maze_wall_stained", 256, 256, false, paintWallStained},
        {"quarry_rock", 512, 512, true, paintQuarryRock},
        {"quarry_gravel", 512, 512, true, paintQuarryGravel},
        {"flame", 64, 128, false, paintFlame},
        {"held", 512, 256, false, paintHeld},
    };
    // The reference stays valid after the call because the table is static.
    return recipes;
}

}  // namespace textures
