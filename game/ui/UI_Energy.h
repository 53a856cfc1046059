#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The Chase run's energy counter ("3/8"): it appears when the chase begins, reveals the energy
/// items, and declares the win on the last one collected.
class UI_Energy : public Brasko::SingletonGame<UI_Energy> {
public:
    NR_COMPONENT(UI_Energy);

    /// The counter display, hidden until shown.
    engine::Ref<engine::GameObject> Panel;
    /// Shows collected/required.
    engine::Ref<engine::ui::Text> TxtNumberEnergy;
    /// Energy items collected in this run.
    int NumberEnergy = 0;

    /// Shows the counter, reveals the items and hides the Chase intro; once per run.
    void Show();
    /// Counts one collected item; the one that reaches the level's number wins the run.
    void UpdateEnergy();

    static void Register(engine::TypeRegistry& r);

private:
    void ShowNumber();

    bool _isShow = false;
};
