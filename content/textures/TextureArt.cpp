#include "content/textures/TextureArt.h"

namespace textures {

const std::vector<TextureRecipe>& textureRecipes() {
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
        {"quarry_rock", 512, 512, true, paintQuarryRock},
        {"gravel", 512, 512, true, paintGravel},
        {"flame", 64, 128, false, paintFlame},
    };
    return recipes;
}

}  // namespace textures
