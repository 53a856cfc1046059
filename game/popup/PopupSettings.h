#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class TypeRegistry;
}

class SettingBase;

/// The settings: a list of rows, each refreshed from its setting when the popup opens.
class PopupSettings : public Brasko::SingletonGame<PopupSettings> {
public:
    NR_COMPONENT(PopupSettings);

    engine::Ref<::PopupBase> PopupBase;
    std::vector<engine::Ref<SettingBase>> SettingList;

    void Show();
    void Hide();
    /// Opens the controls page over the settings.
    void OnClickControls();

    static void Register(engine::TypeRegistry& r);
};
