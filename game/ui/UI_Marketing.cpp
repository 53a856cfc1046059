#include "game/ui/UI_Marketing.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "game/controls/Controls.h"
#include "game/manager/GameManager.h"
#include "game/player/P_Controller.h"
#include "game/popup/PopupPause.h"

namespace {
constexpr float kHiddenScale = 0.01f;
}

void UI_Marketing::Update() {
    if (Controls::Down(ControlAction::HideHud)) {
        const float scale = _isHide ? 1.0f : kHiddenScale;
        for (const auto& element : HideList)
            if (engine::ui::RectTransform* e = element.get())
                e->transform().setLocalScale(engine::Vec3(scale));
        _isHide = !_isHide;
    } else if (Controls::Down(ControlAction::Pause) || ControllerLost()) {
        PopupPause::Instance().Show();
    }
}

bool UI_Marketing::ControllerLost() const {
    if (!engine::input().gamepadDisconnected()) return false;
    // Only a run in play stops: over a popup, or dead, there is nothing to stop.
    const P_Controller* player = world().findObjectOfType<P_Controller>();
    return player && !player->IsDeath && world().time().timeScale > 0.0 && !GameManager::Instance().IsEndGame;
}

void UI_Marketing::Register(engine::TypeRegistry& r) {
    r.add<UI_Marketing>().field("HideList", &UI_Marketing::HideList);
}
