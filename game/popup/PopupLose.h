#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The lost run: a revival with a diamond for a rewarded ad, or a replay of the same map.
class PopupLose : public Brasko::SingletonGame<PopupLose> {
public:
    NR_COMPONENT(PopupLose);

    engine::Ref<::PopupBase> PopupBase;
    engine::Ref<engine::ui::Text> TxtDiamond;
    /// The replay button, revealed 2.5 s after the popup opens.
    engine::Ref<engine::GameObject> ButtonReplay;
    /// HUD objects hidden while the popup is open, shown again by a revival.
    std::vector<engine::Ref<engine::GameObject>> HideList;

    void Show();
    /// Closes with the popup's animation.
    void Hide();
    /// The revival: a rewarded ad, then a diamond and the player alive where they fell.
    void OnClickX3();
    /// Plays the same map again through the loading scene.
    void OnClickReplay();
    /// Waits 2.5 s of game time, then shows `ButtonReplay`.
    engine::Routine ReplayRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    engine::RoutineHandle _replayRoutine;
};
