#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Camera;
class GameObject;
class TypeRegistry;
}  // namespace engine

/// Keeps an interface element on the screen point of a place in the 3D view, as seen by the
/// main camera: labels over objects in the world (the grenade's fuse). Hidden while the place
/// is behind the camera or farther than `MaxDistance`; smaller with distance beyond `NearDistance`.
class WorldLabel : public Brasko::MonoBase {
public:
    NR_COMPONENT(WorldLabel);

    /// The place followed; this object when not set.
    engine::Ref<engine::GameObject> Anchor;
    /// The element moved (a direct child of a canvas).
    engine::Ref<engine::GameObject> Element;
    float MaxDistance = 40.0f;
    float NearDistance = 3.0f;

    void LateUpdate() override;

    /// The screen point (pixels from the top-left corner) of `world` seen from `camera` on a
    /// screen of `screen` pixels, and its distance in front; nothing when it is behind.
    static bool Project(const engine::GameObject& camera, float fieldOfView, const engine::Vec2& screen,
                        const engine::Vec3& world, engine::Vec2& screenPoint, float& depth);

    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Camera> _camera;
};
