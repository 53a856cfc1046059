#pragma once
#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The player's item magnet: once switched on it catches every item within `Radius` each frame,
/// for the rest of the scene.
class P_Magnet : public Brasko::MonoBase {
public:
    NR_COMPONENT(P_Magnet);

    float Radius = 0.0f;
    /// Layers searched for items.
    int Mask = 0;
    /// The visible magnet effect, shown once the magnet is on and kept at the magnet.
    engine::Ref<engine::GameObject> MagnetEffect;

    /// Switches the magnet on; a second call changes nothing.
    void ActiveMagnet();
    bool IsActive() const { return _isMagnet; }

    void Update() override;

    static void Register(engine::TypeRegistry& r);

private:
    bool _isMagnet = false;
};
