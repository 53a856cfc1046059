#include "game/ui/UI_Marketing.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSubsystem.h"
#include "game/popup/PopupPause.h"

namespace {
constexpr float kHiddenScale = 0.01f;
}

void UI_Marketing::Update() {
    const engine::InputState& in = engine::input();
    if (in.keyDown(engine::Key::H)) {
        const float scale = _isHide ? 1.0f : kHiddenScale;
        for (const auto& element : HideList)
            if (engine::ui::RectTransform* e = element.get())
                e->transform().setLocalScale(engine::Vec3(scale));
        _isHide = !_isHide;
    } else if (in.keyDown(engine::Key::Escape)) {
        PopupPause::Instance().Show();
    }
}

void UI_Marketing::Register(engine::TypeRegistry& r) {
    r.add<UI_Marketing>().field("HideList", &UI_Marketing::HideList);
}
