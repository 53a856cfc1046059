#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// Fades the on-screen controls out while the player uses a controller, and brings them back at
/// the next touch (or click): a controller player has no use for a stick drawn over the view.
class UI_PadFade : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_PadFade);

    /// The controls that fade, each as a whole with everything under it.
    std::vector<engine::Ref<engine::GameObject>> Targets;
    /// Seconds of real time from shown to faded and back.
    float FadeSeconds = 0.25f;
    /// What is left of them while faded.
    float FadedAlpha = 0.0f;

    void Start() override;
    void Update() override;

    /// Where the fade stands now: 1 shown, FadedAlpha faded.
    float Alpha() const { return _alpha; }

    static void Register(engine::TypeRegistry& r);

private:
    void Apply();
    float _alpha = 1.0f;
    bool _faded = false;
};
