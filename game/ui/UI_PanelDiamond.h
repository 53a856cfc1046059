#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"

namespace engine {
class TypeRegistry;
}

/// The diamond counter; every change made through it is announced to the map lists.
class UI_PanelDiamond : public Brasko::SingletonGame<UI_PanelDiamond> {
public:
    NR_COMPONENT(UI_PanelDiamond);

    engine::Ref<engine::ui::Text> TxtDiamond;
    /// Called after every change of the total made through UpdateDiamond.
    Brasko::CallbackList<> DiamondCallback;

    void Start() override;
    /// Shown again (after a popup hid the HUD), the counter shows the total as it is now.
    void OnEnable() override;
    /// Changes the total by `value` (negative to pay; never below 0), saves, shows and notifies.
    void UpdateDiamond(int value);

    static void Register(engine::TypeRegistry& r);

private:
    void ShowMoney();
};
