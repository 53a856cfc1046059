/*
 * Checks each frame for reasons to hide the HUD or open the pause popup. The app-event callback
 * only notes a move to the background; the next Update consumes that note and pauses if a run is
 * in play. Otherwise the hide action is looked at first, then the pause action and a lost
 * controller.
 */
#include "game/ui/UI_Marketing.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/platform/AppEvents.h"
#include "game/controls/Controls.h"
#include "game/manager/GameManager.h"
#include "game/player/P_Controller.h"
#include "game/popup/PopupPause.h"

namespace {
// Tiny but above zero, so the scale stays invertible.
constexpr float kHiddenScale = 0.01f;
}

void UI_Marketing::Awake() {
    MonoBase::Awake();
    _appEvents = engine::AppEvents::subscribe([this](engine::AppEvent e) {
        if (e == engine::AppEvent::DidEnterBackground) _wentAway = true;
    });
}

void UI_Marketing::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    engine::AppEvents::unsubscribe(_appEvents);
}

void UI_Marketing::Update() {
    // The exchange clears the flag even when no run is in play, so leaving the app during a popup
    // does not pause the run later.
    if (std::exchange(_wentAway, false) && RunInPlay()) {
        PopupPause::Instance().Show();
        return;
    }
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
    return engine::input().gamepadDisconnected() && RunInPlay();
}

bool UI_Marketing::RunInPlay() const {
    // Only a run in play stops: over a popup, or dead, there is nothing to stop.
    const P_Controller* player = world().findObjectOfType<P_Controller>();
    return player && !player->IsDeath && world().time().timeScale > 0.0 && !GameManager::Instance().IsEndGame;
}

void UI_Marketing::Register(engine::TypeRegistry& r) {
    r.add<UI_Marketing>().field("HideList", &UI_Marketing::HideList);
}
