#pragma once
#include "engine/core/FieldCodec.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// The grenade button (and the G key): throws a grenade from the player's aiming point, whatever
/// weapon is held.
class UI_ButtonGrenade : public Brasko::SingletonGame<UI_ButtonGrenade> {
public:
    NR_COMPONENT(UI_ButtonGrenade);

    /// The grenade template.
    engine::TemplateRef Grenade;

    void Update() override;
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
