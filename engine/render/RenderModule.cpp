/*
 * Ties rendering into the engine core in two separate steps: component types go into a type
 * registry, and asset names in scene data become checkable through the world's catalog. Each asset
 * kind gets a check that asks one shared RenderAssets about the name, so the checks and whoever
 * takes the returned pointer work on the same set of assets.
 */
#include "engine/render/RenderModule.h"

#include <string>

#include "engine/core/AssetCatalog.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"

namespace engine {

void registerRenderComponents(TypeRegistry& r) {
    Atmosphere::Register(r);
    Camera::Register(r);
    Light::Register(r);
    MeshRenderer::Register(r);
    ParticleSystem::Register(r);
}

std::shared_ptr<RenderAssets> registerRenderAssetKinds(World& world) {
    auto assets = std::make_shared<RenderAssets>(world.resources().root().string());
    AssetCatalog& catalog = world.assets();
    // The catalog keeps the assets alive: a headless world has no renderer to hold them.
    auto with = [assets](auto check) {
        // The catalog passes a string_view while the checks take a std::string, hence the copy.
        // The captured shared_ptr gives each registered check its own reference to the assets.
        return [assets, check](std::string_view name) { return check(*assets, std::string(name)); };
    };
    catalog.addKind("mesh", with([](RenderAssets& a, const std::string& n) { return a.mesh(n).ok(); }));
    catalog.addKind("material",
                    with([](RenderAssets& a, const std::string& n) { return a.material(n).ok(); }));
    catalog.addKind("texture", with([](RenderAssets& a, const std::string& n) { return a.texture(n).ok(); }));
    catalog.addKind("font", with([](RenderAssets& a, const std::string& n) { return a.font(n).ok(); }));
    // Sprites are a plain lookup by name; the other kinds request the asset itself and test its
    // result.
    catalog.addKind("sprite",
                    with([](RenderAssets& a, const std::string& n) { return a.sprites().contains(n); }));
    catalog.addKind("particle",
                    with([](RenderAssets& a, const std::string& n) { return a.particle(n).ok(); }));
    return assets;
}

}  // namespace engine
