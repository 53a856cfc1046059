#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"

namespace engine {

void MeshRenderer::setMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    ownMesh_ = mesh_ != nullptr;
}

void MeshRenderer::setMesh(const std::string& name) {
    mesh.name = name;
    ownMesh_ = false;
}

void MeshRenderer::setMaterial(const std::string& name) {
    material.name = name;
}

const Mesh* MeshRenderer::resolvedMesh(RenderAssets& assets) {
    if (ownMesh_) return mesh_.get();
    if (mesh.name.empty()) return nullptr;
    if (meshName_ != mesh.name) {
        meshName_ = mesh.name;
        mesh_ = assets.mesh(mesh.name);
    }
    return mesh_.get();
}

const Material* MeshRenderer::resolvedMaterial(RenderAssets& assets) {
    const std::string& name = material.name.empty() ? std::string("default") : material.name;
    if (materialName_ != name || !material_) {
        materialName_ = name;
        material_ = assets.material(name);
    }
    return material_.get();
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.add<MeshRenderer>()
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color);
}

}  // namespace engine
