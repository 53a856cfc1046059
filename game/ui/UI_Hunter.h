#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The Hunter run's kill counter ("1/3"): with one monster left every monster hunts the
/// player; the last kill wins the run.
class UI_Hunter : public Brasko::SingletonGame<UI_Hunter> {
public:
    NR_COMPONENT(UI_Hunter);

    engine::Ref<engine::GameObject> Panel;
    /// Shows killed/total.
    engine::Ref<engine::ui::Text> TxtHunter;
    /// Monsters killed in this run.
    int TotalEnemy = 0;

    /// Shows the counter for `maxEnemy` monsters.
    void Show(int maxEnemy);
    /// Counts one killed monster.
    void UpdateEnemy();

    static void Register(engine::TypeRegistry& r);

private:
    int _maxEnemy = 0;
};
