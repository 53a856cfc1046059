#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The screen between the menu and a run: fills its bar over two seconds, then opens the game.
class LoadingScene : public Brasko::MonoBase {
public:
    NR_COMPONENT(LoadingScene);

    engine::Ref<engine::ui::Image> Bar;

    void Start() override;
    void Update() override;

    /// Waits 0.1 s, fills the bar over 2 s, then loads the game scene.
    engine::Routine StartGameRoutine();

    float Ratio() const { return _ratio; }

    static void Register(engine::TypeRegistry& r);

private:
    float _ratio = 0.0f;
};
