/*
 * Finds assets by name and keeps them in one map per kind, so repeated requests share the same
 * object. A lookup tries the map first, then checks the name, finds the file under the root and
 * reads it; only a success is stored, so a failed mesh, material, texture or font is tried again
 * on the next call. Materials pull their textures through the same library, and meshes their
 * coarser levels. Sprites differ: they load as a whole, once, and the outcome is remembered even
 * when it is a failure.
 */
#include "engine/render/RenderAssets.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AssetReader.h"
#include "engine/core/JsonText.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

/// A material document, its errors naming the file and the reason.
Result<nlohmann::json> readJson(const Result<std::filesystem::path>& file) {
    // A failed lookup is passed straight on, so callers can hand over the result of file()
    // unchecked.
    if (!file) return Result<nlohmann::json>::failure(file.error());
    auto text = AssetReader::readPath(file.value().string());
    if (!text) return Result<nlohmann::json>::failure(text.error());
    return parseJson(text.value(), file.value().string());
}

}  // namespace

// files_ is built from root_, not from the parameter, which has been moved from by then; this
// relies on root_ being declared first.
RenderAssets::RenderAssets(std::string resourceRoot) : root_(std::move(resourceRoot)), files_(root_) {
    Material m;
    m.name = "default";
    // Stored up front, so asking for "default" never looks for a file.
    materials_["default"] = std::make_shared<Material>(m);
}

RenderAssets::~RenderAssets() = default;

// Names become parts of paths, so each segment between slashes is checked: "props/crate_1" passes,
// while "a//b" fails on its empty segment and "../x" on its first. Backslashes and colons are not
// in the accepted set.
bool RenderAssets::validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

Result<std::filesystem::path> RenderAssets::file(const std::string& folder, const std::string& name,
                                                 const char* extension) const {
    return files_.find(folder + "/" + name, {extension});
}

Result<std::shared_ptr<Mesh>> RenderAssets::mesh(const std::string& name) {
    using Found = Result<std::shared_ptr<Mesh>>;
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    // Primitives come before the name check and the disk, so a file named like one is not reached.
    // A mesh added in code under that name is, because the map is searched first.
    if (std::optional<MeshData> prim = primitives::byName(name)) {
        auto m = std::make_shared<Mesh>(name, std::move(*prim));
        meshes_[name] = m;
        return m;
    }
    if (!validName(name)) return Found::failure("bad mesh name '" + name + "'");
    const auto found = file("meshes", name, ".mesh");
    if (!found) return Found::failure(found.error());
    auto bytes = AssetReader::readPath(found.value().string());
    if (!bytes) return Found::failure(bytes.error());
    Result<MeshData> data = MeshFile::read(bytes.value());
    if (!data) return Found::failure(found.value().string() + ": " + data.error());
    // Coarser forms for far away, when the library has them: <name>_lod1, <name>_lod2...
    std::vector<std::shared_ptr<const Mesh>> levels;
    // Stops at the first gap: with _lod1 and _lod3 present but no _lod2, only the first is used.
    for (int k = 1; k <= kMaxMeshLevels; ++k) {
        const std::string level = name + "_lod" + std::to_string(k);
        if (!files_.locate("meshes/" + level, {".mesh"})) break;
        // The recursive call stores each level under its own name as well.
        Found coarser = mesh(level);
        // A level that exists but is broken fails the whole mesh, and the mesh is not stored.
        if (!coarser) return coarser;
        levels.push_back(std::move(coarser.value()));
    }
    auto m = std::make_shared<Mesh>(name, std::move(*data));
    // Attached before the mesh enters the map, so later requests find it complete.
    m->setLevels(std::move(levels));
    meshes_[name] = m;
    return m;
}

Result<std::shared_ptr<Material>> RenderAssets::material(const std::string& name) {
    using Found = Result<std::shared_ptr<Material>>;
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    if (!validName(name)) return Found::failure("bad material name '" + name + "'");
    const auto found = file("materials", name, ".json");
    const Result<nlohmann::json> j = readJson(found);
    if (!j) return Found::failure(j.error());
    // Goes through texture(), so materials naming the same texture share one object.
    auto loader = [this](const std::string& tex) { return texture(tex); };
    Result<Material> m = Material::fromJson(name, j.value(), loader);
    // Reading found.value() is fine here: the JSON could not have been read had the lookup failed.
    if (!m) return Found::failure(found.value().string() + ": " + m.error());
    auto shared = std::make_shared<Material>(std::move(*m));
    materials_[name] = shared;
    return shared;
}

Result<std::shared_ptr<Texture>> RenderAssets::texture(const std::string& name) {
    using Found = Result<std::shared_ptr<Texture>>;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (!validName(name)) return Found::failure("bad texture name '" + name + "'");
    Texture::Options options;
    options.repeat = true;  // surfaces tile their textures
    options.mipmaps = true;
    // The build stores its textures block-compressed; a plain picture is read too.
    const auto found = files_.find("textures/" + name, {".ktx", ".png"});
    if (!found) return Found::failure(found.error());
    Found t = Texture::load(found.value().string(), options);
    // Only a loaded texture is stored, which also keeps loadedTextures() free of failed entries.
    if (t) textures_[name] = t.value();
    return t;
}

Result<std::shared_ptr<Font>> RenderAssets::font(const std::string& name) {
    using Found = Result<std::shared_ptr<Font>>;
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
    if (!validName(name)) return Found::failure("bad font name '" + name + "'");
    const auto found = file("fonts", name, ".ttf");
    if (!found) return Found::failure(found.error());
    Found f = Font::load(found.value().string());
    if (f) fonts_[name] = f.value();
    return f;
}

const SpriteLibrary& RenderAssets::sprites() {
    if (!spritesLoaded_) {
        // Set before loading, so a broken folder is not read again on every call.
        spritesLoaded_ = true;
        spriteStatus_ = sprites_.loadFolder((std::filesystem::path(root_) / "sprites").string());
        // Whatever was loaded before the failure is discarded, so callers see all the atlases or
        // none.
        if (!spriteStatus_) sprites_ = SpriteLibrary();
    }
    return sprites_;
}

const Status& RenderAssets::spriteStatus() {
    // Called for its side effect: before the first load the status would say nothing about the
    // atlases.
    sprites();
    return spriteStatus_;
}

// Settings are returned by value and not stored in a map here, so every call goes through the
// preset reader. ParticleEffects avoids that by reusing slots that already hold them.
Result<ParticleSettings> RenderAssets::particle(const std::string& name) {
    if (!validName(name)) return Result<ParticleSettings>::failure("bad particle effect name '" + name + "'");
    return loadParticlePreset(files_, name);
}

// Replaces an entry of the same name. Whoever still holds the earlier pointer keeps the old mesh;
// only later lookups get the new one.
void RenderAssets::addMesh(const std::string& name, MeshData data) {
    meshes_[name] = std::make_shared<Mesh>(name, std::move(data));
}

void RenderAssets::addMaterial(const std::string& name, Material material) {
    // The key wins over the name the material came with, so the two always agree.
    material.name = name;
    materials_[name] = std::make_shared<Material>(std::move(material));
}

}  // namespace engine
