#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The keyboard's HUD keys: H shrinks the listed elements out of sight and back, Escape pauses.
class UI_Marketing : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_Marketing);

    std::vector<engine::Ref<engine::ui::RectTransform>> HideList;

    void Update() override;

    bool IsHide() const { return _isHide; }

    static void Register(engine::TypeRegistry& r);

private:
    bool _isHide = false;
};
