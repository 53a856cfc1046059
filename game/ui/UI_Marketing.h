#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The HUD's keys: the hide-HUD action (H) shrinks the listed elements out of sight and back, the
/// pause action (Escape, a controller's Start) pauses, and so does a controller going away in the
/// middle of a run.
class UI_Marketing : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_Marketing);

    std::vector<engine::Ref<engine::ui::RectTransform>> HideList;

    void Update() override;

    bool IsHide() const { return _isHide; }

    static void Register(engine::TypeRegistry& r);

private:
    bool ControllerLost() const;
    bool _isHide = false;
};
