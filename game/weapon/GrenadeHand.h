#pragma once
#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The left hand that throws a grenade, seen in the view: a grenade leaves at once when thrown,
/// so the hand is seen where it let go, following through and dropping away, whatever weapon
/// the other hand holds.
class GrenadeHand : public Brasko::MonoBase {
public:
    NR_COMPONENT(GrenadeHand);

    /// What is shown during the throw; hidden otherwise.
    engine::Ref<engine::GameObject> Model;
    /// Seconds of the whole swing.
    float Duration = 0.4f;

    void Start() override;
    void Update() override;
    /// Starts the swing (again, if one is under way).
    void Throw();

    bool IsThrowing() const { return _time >= 0.0f; }

    static void Register(engine::TypeRegistry& r);

private:
    float _time = -1.0f;
};
