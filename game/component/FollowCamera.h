#pragma once
#include "engine/core/Math.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Keeps its object at the view's place plus `offset` (world axes, never turning): a snowfall
/// that surrounds the player wherever they walk, its flakes left behind in the world as they fall.
/// The view is the enabled camera of the highest depth, as the renderer picks it; without one the
/// object stays where it is.
class FollowCamera : public Brasko::MonoBase {
public:
    NR_COMPONENT(FollowCamera);

    engine::Vec3 offset{0.0f};

    void LateUpdate() override;

    static void Register(engine::TypeRegistry& r);
};
