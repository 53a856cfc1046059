#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class TypeRegistry;
}

/// Free diamonds for a rewarded ad; closes itself once paid.
class PopupReward : public Brasko::SingletonGame<PopupReward> {
public:
    NR_COMPONENT(PopupReward);

    engine::Ref<::PopupBase> PopupBase;
    /// The offer, "GET +3".
    engine::Ref<engine::ui::Text> TxtDiamond;

    void Show();
    void Hide();
    /// Asks for the rewarded ad; its reward adds the diamonds.
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
