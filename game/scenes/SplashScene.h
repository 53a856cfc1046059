#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The first scene: loads the saved record for the whole process, fixes the frame rate, and
/// moves on to the menu when its progress bar is full or the splash app-open ad has closed.
class SplashScene : public Brasko::MonoBase {
public:
    NR_COMPONENT(SplashScene);

    /// Wipes the settings store at every launch.
    bool IsTest = false;
    /// The first-run set-up unlocks every map.
    bool IsTestFull = false;
    /// The progress bar; its horizontal scale shows the progress.
    engine::Ref<engine::ui::Image> Bar;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Waits 0.1 s, then fills the bar over the splash ad's wait.
    engine::Routine StartGameRoutine();
    /// Waits 0.25 s, then loads the menu unless that has been asked already.
    engine::Routine LoadSceneRoutine();

    float Ratio() const { return _ratio; }
    bool IsLoadScene() const { return _isLoadScene; }

    static void Register(engine::TypeRegistry& r);

private:
    engine::Tween _tween;
    float _ratio = 0.0f;
    bool _isLoadScene = false;
};
