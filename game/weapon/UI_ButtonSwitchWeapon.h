#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/SpriteAtlas.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class Image;
}

/// The switch-weapon button (and the F key): toggles between the gun and the hand. Its icon
/// shows the weapon the next press switches to.
class UI_ButtonSwitchWeapon : public Brasko::SingletonGame<UI_ButtonSwitchWeapon> {
public:
    NR_COMPONENT(UI_ButtonSwitchWeapon);

    static constexpr const char* kGunIcon = "gun_icon";
    static constexpr const char* kPunchIcon = "punch_icon";

    engine::Ref<engine::ui::Image> Icon;
    /// Holds the sprites "gun_icon" and "punch_icon".
    engine::ui::AtlasRef Atlas;

    void Start() override;
    void Update() override;
    /// Applies the weapon type of the game context to the loadout and the icon.
    void Init();
    void OnClick();

    /// Which weapon the next press selects: false the hand, true the gun.
    bool IsSwitch() const { return _isSwitch; }

    static void Register(engine::TypeRegistry& r);

private:
    void SetIcon(const char* sprite);
    bool _isSwitch = false;
};
