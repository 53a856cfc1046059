#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Left-handed controls: while the "left_handed" switch is on, the listed elements trade sides,
/// each mirrored across the middle of its parent (the move stick goes right, the attack button
/// and the boosters left). The switch takes effect at once, during a run too.
class UI_LeftHanded : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_LeftHanded);

    std::vector<engine::Ref<engine::ui::RectTransform>> MirrorList;

    void Awake() override;
    void Start() override;
    /// Places every listed element on the side the switch asks for.
    void Apply();

    bool IsMirrored() const { return _isMirrored; }

    static void Register(engine::TypeRegistry& r);

private:
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot;
        float x = 0.0f;
    };
    /// The placements of the scene data, in the order of MirrorList.
    std::vector<Placement> _placements;
    bool _isMirrored = false;
};
