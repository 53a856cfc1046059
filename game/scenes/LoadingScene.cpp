/*
 * Runs a timed progress bar that stands for no real loading work: a tween moves the ratio from 0
 * to 1, Update copies it to the bar's horizontal scale, and the tween's completion opens the game
 * scene.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/context/Constants.h"

namespace {
constexpr double kFillSeconds = 2.0;
}

void LoadingScene::Start() {
    startRoutine(StartGameRoutine());
}

void LoadingScene::Update() {
    if (engine::ui::Image* bar = Bar.get()) bar->transform().setLocalScale({_ratio, 1.0f, 1.0f});
}

engine::Routine LoadingScene::StartGameRoutine() {
    co_await engine::WaitForSeconds(0.1);
    engine::Tweens::of(world())
        .value(gameObject(), 0.0f, 1.0f, kFillSeconds, [this](float v) { _ratio = v; })
        .onComplete([this] { world().loadScene(Constants::GameScene); });
}

void LoadingScene::Register(engine::TypeRegistry& r) {
    r.add<LoadingScene>().field("Bar", &LoadingScene::Bar);
}
