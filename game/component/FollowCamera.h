#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Camera;
class TypeRegistry;
}  // namespace engine

/// Keeps its object at the view's place plus `offset` (world axes, never turning): a snowfall
/// that surrounds the player wherever they walk, its flakes left behind in the world as they fall.
/// The view is the enabled camera of the highest depth, as the renderer picks it; without one the
/// object stays where it is. The choice is kept while that camera stays enabled and looked at
/// afresh every `recheckEvery` seconds of real time, so a map full of objects is not searched
/// every frame.
class FollowCamera : public Brasko::MonoBase {
public:
    NR_COMPONENT(FollowCamera);

    engine::Vec3 offset{0.0f};
    float recheckEvery = 1.0f;

    void LateUpdate() override;

    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Camera> _view;
    double _nextSearch = 0.0;
};
