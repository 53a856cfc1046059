#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace meshes {

/// One generated mesh, written as meshes/<name>.mesh.
struct MeshRecipe {
    std::string name;
    engine::MeshData data;
};

/// Every mesh the maps and the monsters use, built afresh on each call.
std::vector<MeshRecipe> buildAllMeshes();

/// Adds the meshes of each family.
void addBuildingMeshes(std::vector<MeshRecipe>& out);
void addStreetMeshes(std::vector<MeshRecipe>& out);
void addWarehouseMeshes(std::vector<MeshRecipe>& out);
void addFigureMeshes(std::vector<MeshRecipe>& out);
void addIndustryMeshes(std::vector<MeshRecipe>& out);
void addLampheadMeshes(std::vector<MeshRecipe>& out);
void addWinterMeshes(std::vector<MeshRecipe>& out);
void addAntleredMeshes(std::vector<MeshRecipe>& out);
void addDeathRoomMeshes(std::vector<MeshRecipe>& out);
void addHunchedMeshes(std::vector<MeshRecipe>& out);
void addMazeMeshes(std::vector<MeshRecipe>& out);
void addCrawlerMeshes(std::vector<MeshRecipe>& out);
void addQuarryMeshes(std::vector<MeshRecipe>& out);
void addBruteMeshes(std::vector<MeshRecipe>& out);
void addHeldMeshes(std::vector<MeshRecipe>& out);

}  // namespace meshes
