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

/// The won run: pays the win reward, records the passed difficulty level, shows the run's time
/// and offers three more diamonds for a rewarded ad before going back to the menu.
class PopupWin : public Brasko::SingletonGame<PopupWin> {
public:
    NR_COMPONENT(PopupWin);

    engine::Ref<::PopupBase> PopupBase;
    engine::Ref<engine::ui::Text> TxtTime;
    engine::Ref<engine::ui::Text> TxtDiamond;
    /// The player's diamond total once the win has paid; optional.
    engine::Ref<engine::ui::Text> TxtTotal;
    /// The secondary button, revealed 2.5 s after the popup opens.
    engine::Ref<engine::GameObject> ButtonReplay;
    /// HUD objects hidden while the popup is open.
    std::vector<engine::Ref<engine::GameObject>> HideList;

    void Show();
    /// Closes with the popup's animation.
    void Hide();
    /// Three more diamonds for a rewarded ad, then the menu.
    void OnClickX3();
    /// Back to the menu.
    void OnClickNext();
    /// Waits 2.5 s of game time, then shows `ButtonReplay`.
    engine::Routine ReplayRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    void ShowTotal();
    engine::RoutineHandle _replayRoutine;
};
