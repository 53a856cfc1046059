#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer3D.h"

namespace engine {

class TypeRegistry;
class World;

/// The air of a place: its ambient light and its fog. While one is active it replaces the scene's
/// settings, so a map loaded into a shared game scene brings its own night with it; with several
/// active the one created last wins. Without any, the scene's settings hold.
class Atmosphere : public Component {
public:
    NR_COMPONENT(Atmosphere);
    Vec3 ambientColor{0.03f, 0.035f, 0.05f};
    Vec3 fogColor{0.008f, 0.010f, 0.016f};
    float fogDensity = 0.07f;  ///< per metre, at least 0

    /// The environment this atmosphere gives.
    Environment environment() const;

    static void Register(TypeRegistry& r);
};

/// What the world's air is now: the newest active atmosphere's, else `sceneDefault`.
Environment currentEnvironment(const World& world, const Environment& sceneDefault);

}  // namespace engine
