/*
 * Turns the mesh and material names of a component into the objects to draw, asking RenderAssets
 * only when a name differs from the last one looked up. A mesh set by pointer takes precedence
 * over the name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    // Without a name there is no mesh and no error, whereas an empty material name falls back to
    // "default".
    if (mesh.name.empty()) return nullptr;
    // A name is looked up once when it changes; a missing one is reported once, not every frame.
    if (meshName_ != mesh.name) {
        // Stored before the outcome is known, so a failed name is not tried again until it
        // changes.
        meshName_ = mesh.name;
        Result<std::shared_ptr<Mesh>> found = assets.mesh(mesh.name);
        mesh_ = found ? found.value() : nullptr;
        if (!found)
            log::error("[MeshRenderer] '{}': mesh '{}': {}", gameObject().name(), mesh.name, found.error());
    }
    return mesh_.get();
}

const Material* MeshRenderer::resolvedMaterial(RenderAssets& assets) {
    // Both branches yield a temporary string, which the reference keeps alive to the end of the
    // method.
    const std::string& name = material.name.empty() ? std::string("default") : material.name;
    if (materialName_ != name) {
        materialName_ = name;
        Result<std::shared_ptr<Material>> found = assets.material(name);
        // A failed lookup gives null, not the default material.
        material_ = found ? found.value() : nullptr;
        if (!found)
            log::error("[MeshRenderer] '{}': material '{}': {}", gameObject().name(), name, found.error());
    }
    return material_.get();
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.add<MeshRenderer>()
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("viewPass", &MeshRenderer::viewPass);
}

}  // namespace engine
