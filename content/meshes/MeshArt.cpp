/*
 * Builds the whole list by handing one vector to each family's add function in turn, so a new
 * family reaches the result only once it is called here.
 */
#include "content/meshes/MeshArt.h"

namespace meshes {

std::vector<MeshRecipe> buildAllMeshes() {
    std::vector<MeshRecipe> out;
    addBuildingMeshes(out);
    addStreetMeshes(out);
    addWarehouseMeshes(out);
    addFigureMeshes(out);
    addIndustryMeshes(out);
    addLampheadMeshes(out);
    addWinterMeshes(out);
    addAntleredMeshes(out);
    addDeathRoomMeshes(out);
    addHunchedMeshes(out);
    addMazeMeshes(out);
    addCrawlerMeshes(out);
    addQuarryMeshes(out);
    addBruteMeshes(out);
    addHeldMeshes(out);
    return out;
}

}  // namespace meshes
