#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Result.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Font;
class Mesh;
class Texture;

/// The renderer's assets by name, loaded from the resource root on first use and kept:
/// - meshes: the primitives "box", "plane", "sphere", "cylinder", "capsule", "ramp", meshes added
///   in code (generators), or `meshes/<name>.mesh` (see MeshFile); a mesh file's coarser forms for
///   far away are the files `<name>_lod1`, `<name>_lod2`... beside it (Mesh::levelFor);
/// - materials: "default", materials added in code, or `materials/<name>.json`;
/// - textures: `textures/<name>.ktx` (ETC2 blocks and their mip chain) or `textures/<name>.png`;
///   fonts: `fonts/<name>.ttf`; sprites: every atlas in `sprites/`;
/// - particle effects: `particles/<name>.json` (see particleSettingsFromJson).
/// Names are resource paths without extension; a name that would leave the root, or a file that
/// links out of it, is refused.
/// Nothing here needs GL: a headless world validates scene data with the same library.
class RenderAssets {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans-Bold";
    static constexpr int kMaxMeshLevels = 3;

    explicit RenderAssets(std::string resourceRoot);
    ~RenderAssets();

    const std::string& root() const { return root_; }

    /// The asset, or what is missing or broken (naming the file).
    Result<std::shared_ptr<Mesh>> mesh(const std::string& name);
    Result<std::shared_ptr<Material>> material(const std::string& name);
    Result<std::shared_ptr<Texture>> texture(const std::string& name);
    Result<std::shared_ptr<Font>> font(const std::string& name = kDefaultFont);
    /// The sprite atlases, loaded on first call; empty when one of them is broken.
    const SpriteLibrary& sprites();
    /// Whether the sprite atlases loaded, or which one is broken and why.
    const Status& spriteStatus();
    /// A particle effect's settings, or why there are none (naming the file and the field).
    Result<ParticleSettings> particle(const std::string& name);

    /// Every surface texture loaded so far (materials' textures), by name.
    const std::map<std::string, std::shared_ptr<Texture>>& loadedTextures() const { return textures_; }

    void addMesh(const std::string& name, MeshData data);
    void addMaterial(const std::string& name, Material material);

    /// True for names made only of [A-Za-z0-9_-.] segments joined by '/', none of them "..".
    static bool validName(const std::string& name);

private:
    /// The asset's file under the root by the templates' rules (no link out of the root).
    Result<std::filesystem::path> file(const std::string& folder, const std::string& name,
                                       const char* extension) const;

    std::string root_;
    Resources files_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;
    SpriteLibrary sprites_;
    bool spritesLoaded_ = false;
    Status spriteStatus_;
};

}  // namespace engine
