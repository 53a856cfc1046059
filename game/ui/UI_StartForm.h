#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The intro panel of the run's mode. The Chase intro stays up until the chase begins; the
/// Hunter intro brings up the kill counter after 0.2 s and gives way to the clock 5 s later.
class UI_StartForm : public Brasko::SingletonGame<UI_StartForm> {
public:
    NR_COMPONENT(UI_StartForm);

    engine::Ref<engine::GameObject> PanelChase;
    engine::Ref<engine::GameObject> PanelHunter;

    void ShowChase();
    void HideChase();
    /// Shows the Hunter intro and starts its timed sequence.
    void ShowHunter();
    /// Hides the Hunter intro and starts the clock.
    void HideHunter();

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine HideHunterRoutine();
};
