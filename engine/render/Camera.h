#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class TypeRegistry;
class World;

/// The view of the 3D scene from its object (looking along the object's forward, -Z). The
/// renderer draws from the enabled camera with the highest depth; put it on the player's camera
/// object and it follows that object.
class Camera : public Component {
public:
    NR_COMPONENT(Camera);
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;
    int depth = 0;

    /// The camera the renderer draws from: the enabled one with the highest depth, or null.
    static Camera* main(const World& world);

    static void Register(TypeRegistry& r);
};

}  // namespace engine
