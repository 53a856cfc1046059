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
bool readJson(const Result<std::filesystem::path>& file, nlohmann::json& out, std::string* error) {
    if (!file) {
        if (error) *error = file.error();
        return false;
    }
    auto text = AssetReader::readPath(file.value().string());
    if (!text) {
        if (error) *error = text.error();
        return false;
    }
    auto parsed = parseJson(text.value(), file.value().string());
    if (!parsed) {
        if (error) *error = parsed.error();
        return false;
    }
    out = std::move(parsed.value());
    return true;
}

}  // namespace

RenderAssets::RenderAssets(std::string resourceRoot) : root_(std::move(resourceRoot)), files_(root_) {
    Material m;
    m.name = "default";
    materials_["default"] = std::make_shared<Material>(m);
}

RenderAssets::~RenderAssets() = default;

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

std::shared_ptr<Mesh> RenderAssets::mesh(const std::string& name, std::string* error) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    if (std::optional<MeshData> prim = primitives::byName(name)) {
        auto m = std::make_shared<Mesh>(name, std::move(*prim));
        meshes_[name] = m;
        return m;
    }
    if (!validName(name)) {
        if (error) *error = "bad mesh name '" + name + "'";
        return nullptr;
    }
    const auto found = file("meshes", name, ".mesh");
    if (!found) {
        if (error) *error = found.error();
        return nullptr;
    }
    auto bytes = AssetReader::readPath(found.value().string());
    if (!bytes) {
        if (error) *error = bytes.error();
        return nullptr;
    }
    std::string why;
    std::optional<MeshData> data = MeshFile::read(bytes.value(), &why);
    if (!data) {
        if (error) *error = found.value().string() + ": " + why;
        return nullptr;
    }
    // Coarser forms for far away, when the library has them: <name>_lod1, <name>_lod2...
    std::vector<std::shared_ptr<const Mesh>> levels;
    for (int k = 1; k <= kMaxMeshLevels; ++k) {
        const std::string level = name + "_lod" + std::to_string(k);
        if (!files_.locate("meshes/" + level, {".mesh"})) break;
        std::shared_ptr<Mesh> coarser = mesh(level, error);
        if (!coarser) return nullptr;
        levels.push_back(std::move(coarser));
    }
    auto m = std::make_shared<Mesh>(name, std::move(*data));
    m->setLevels(std::move(levels));
    meshes_[name] = m;
    return m;
}

std::shared_ptr<Material> RenderAssets::material(const std::string& name, std::string* error) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    if (!validName(name)) {
        if (error) *error = "bad material name '" + name + "'";
        return nullptr;
    }
    const auto found = file("materials", name, ".json");
    nlohmann::json j;
    if (!readJson(found, j, error)) return nullptr;
    std::string why;
    auto loader = [this](const std::string& tex, std::string* e) { return texture(tex, e); };
    std::optional<Material> m = Material::fromJson(name, j, loader, &why);
    if (!m) {
        if (error) *error = found.value().string() + ": " + why;
        return nullptr;
    }
    auto shared = std::make_shared<Material>(std::move(*m));
    materials_[name] = shared;
    return shared;
}

std::shared_ptr<Texture> RenderAssets::texture(const std::string& name, std::string* error) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (!validName(name)) {
        if (error) *error = "bad texture name '" + name + "'";
        return nullptr;
    }
    Texture::Options options;
    options.repeat = true;  // surfaces tile their textures
    options.mipmaps = true;
    // The build stores its textures block-compressed; a plain picture is read too.
    const auto found = files_.find("textures/" + name, {".ktx", ".png"});
    if (!found) {
        if (error) *error = found.error();
        return nullptr;
    }
    std::shared_ptr<Texture> t = Texture::load(found.value().string(), options, error);
    if (t) textures_[name] = t;
    return t;
}

std::shared_ptr<Font> RenderAssets::font(const std::string& name, std::string* error) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
    if (!validName(name)) {
        if (error) *error = "bad font name '" + name + "'";
        return nullptr;
    }
    const auto found = file("fonts", name, ".ttf");
    if (!found) {
        if (error) *error = found.error();
        return nullptr;
    }
    std::shared_ptr<Font> f = Font::load(found.value().string(), error);
    if (f) fonts_[name] = f;
    return f;
}

const SpriteLibrary& RenderAssets::sprites(std::string* error) {
    if (!spritesLoaded_) {
        spritesLoaded_ = true;
        if (!sprites_.loadFolder((std::filesystem::path(root_) / "sprites").string(), &spriteError_)) {
            sprites_ = SpriteLibrary();
        }
    }
    if (error && !spriteError_.empty()) *error = spriteError_;
    return sprites_;
}

Result<ParticleSettings> RenderAssets::particle(const std::string& name) {
    if (!validName(name)) return Result<ParticleSettings>::failure("bad particle effect name '" + name + "'");
    return loadParticlePreset(files_, name);
}

void RenderAssets::addMesh(const std::string& name, MeshData data) {
    meshes_[name] = std::make_shared<Mesh>(name, std::move(data));
}

void RenderAssets::addMaterial(const std::string& name, Material material) {
    material.name = name;
    materials_[name] = std::make_shared<Material>(std::move(material));
}

}  // namespace engine
