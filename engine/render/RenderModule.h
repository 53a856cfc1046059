#pragma once

#include <memory>

namespace engine {

class RenderAssets;
class TypeRegistry;
class World;

/// Camera, Light, MeshRenderer and ParticleSystem, for scene data.
void registerRenderComponents(TypeRegistry& r);

/// The renderer's assets of a world (its resource root) and the asset kinds that scene data
/// names: "mesh", "material", "texture", "font", "sprite" and "particle". Works headless: the
/// names are checked against the files and the built-in ones, no GL needed. Returns the assets
/// for the RenderSubsystem of a window to share.
std::shared_ptr<RenderAssets> registerRenderAssetKinds(World& world);

}  // namespace engine
