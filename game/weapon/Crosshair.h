#pragma once
#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The crosshair, shown while the gun is held.
class Crosshair : public Brasko::SingletonGame<Crosshair> {
public:
    NR_COMPONENT(Crosshair);

    engine::Ref<engine::GameObject> Icon;

    void Show();
    void Hide();

    static void Register(engine::TypeRegistry& r);
};
