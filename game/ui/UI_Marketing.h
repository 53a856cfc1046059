#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The HUD's keys: the hide-HUD action (H) shrinks the listed elements out of sight and back, the
/// pause action (Escape, a controller's Start) pauses, and so does a controller going away or the
/// app leaving for the background in the middle of a run.
class UI_Marketing : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_Marketing);

    std::vector<engine::Ref<engine::ui::RectTransform>> HideList;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsHide() const { return _isHide; }

    static void Register(engine::TypeRegistry& r);

private:
    bool ControllerLost() const;
    bool RunInPlay() const;
    bool _isHide = false;
    bool _wentAway = false;  ///< the app went to the background since the last frame
    int _appEvents = 0;
};
