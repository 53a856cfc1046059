#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Puts the player's brightness, master volume and graphics quality into effect: when its scene
/// starts and at once whenever one of them changes.
class SettingApplier : public Brasko::MonoBase {
public:
    NR_COMPONENT(SettingApplier);

    void Awake() override;
    void Start() override;
    /// Applies the stored settings to the world's view and listener.
    void Apply();

    static void Register(engine::TypeRegistry& r);
};
