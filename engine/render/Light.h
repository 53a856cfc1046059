#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer3D.h"

namespace engine {

class TypeRegistry;

/// The kind of a light as scene data names it ("lightType"): "directional", "point" or "spot".
struct LightKind {
    LightType value = LightType::Point;
    bool operator==(const LightKind&) const = default;
};
void to_json(nlohmann::json& j, const LightKind& k);
void from_json(const nlohmann::json& j, LightKind& k);

/// A light at its object: a point light, a spot light shining along the object's forward (the
/// flashlight on the camera), or a directional light (the moon) shining along it.
class Light : public Component {
public:
    NR_COMPONENT(Light);
    LightKind type;
    Vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float innerAngle = 18.0f;  ///< spot: full angle of the fully lit cone, degrees
    float outerAngle = 32.0f;  ///< spot: full angle of the whole cone
    float flicker = 0.0f;      ///< 0-1: how deeply the light dips now and then (failing tubes, fires)
    float flickerSpeed = 8.0f;

    /// What the renderer gets this frame (flicker applied at `time` seconds).
    LightInfo info(double time) const;

    static void Register(TypeRegistry& r);
};

}  // namespace engine
