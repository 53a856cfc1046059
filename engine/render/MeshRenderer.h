#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

struct Material;
class Mesh;
class RenderAssets;
class TypeRegistry;

/// Draws a mesh with a material at its object's transform. Objects sharing a mesh and a material
/// are drawn together in one call; `color` tints each one without breaking that.
class MeshRenderer : public Component {
public:
    NR_COMPONENT(MeshRenderer);
    AssetRef<"mesh"> mesh;
    AssetRef<"material"> material;
    Vec4 color{1.0f};
    /// Drawn in the view's own pass over the world, as what the player holds is.
    bool viewPass = false;

    /// A mesh built in code for this renderer alone (the named mesh is then ignored).
    void setMesh(std::shared_ptr<Mesh> m);
    void setMesh(const std::string& name);
    void setMaterial(const std::string& name);

    /// The mesh and material to draw, looked up by name on first use; null when missing.
    const Mesh* resolvedMesh(RenderAssets& assets);
    const Material* resolvedMaterial(RenderAssets& assets);

    static void Register(TypeRegistry& r);

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::string meshName_;
    std::string materialName_;
    bool ownMesh_ = false;
};

}  // namespace engine
