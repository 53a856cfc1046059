/*
 * Prepares the saved record in Awake, then races two ways to the menu: the progress tween reaching
 * its end, and the app-open ad reporting that it closed. Both clear the splash flag and start
 * LoadSceneRoutine, where _isLoadScene lets just one of them load the scene.
 */
#include "game/scenes/SplashScene.h"

#include "ads/AdsOpenAdsSplashScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/AppEvents.h"
#include "engine/tween/Tweens.h"
#include "game/context/Constants.h"
#include "game/context/GameContext.h"
#include "game/saved/KeloSave.h"

namespace {
constexpr int kFrameRate = 60;
}

void SplashScene::Awake() {
    MonoBase::Awake();
    if (IsTest) {
        // The wipe has to come before the record is loaded below, so that the load finds an empty
        // store and the first-run set-up runs again.
        if (engine::SettingsStore* s = world().settings()) s->deleteAll();
    }
    if (IsTestFull)
        KeloSave::InitTest();
    else
        KeloSave::Init();
    engine::FramePacing::setTargetFrameRate(kFrameRate);
    GameContext::IsSplashScreen = true;
}

void SplashScene::Start() {
    AdsOpenAdsSplashScreen::Instance().OpenAdsShowCallback.Add(this, [this](OpenAdsStatus status) {
        if (status != OpenAdsStatus::Close) return;
        // Stops the fill so that it can't overwrite the full ratio set next or complete a second
        // time.
        if (_tween.active()) _tween.pause();
        _ratio = 1.0f;
        GameContext::IsSplashScreen = false;
        startRoutine(LoadSceneRoutine());
    });
    startRoutine(StartGameRoutine());
}

void SplashScene::Update() {
    if (engine::ui::Image* bar = Bar.get()) bar->transform().setLocalScale({_ratio, 1.0f, 1.0f});
}

engine::Routine SplashScene::StartGameRoutine() {
    co_await engine::WaitForSeconds(0.1);
    const float duration = AdsOpenAdsSplashScreen::Instance().GetTimeAoa();
    _tween = engine::Tweens::of(world())
                 .value(gameObject(), 0.0f, 1.0f, duration, [this](float v) { _ratio = v; })
                 .onComplete([this] {
                     GameContext::IsSplashScreen = false;
                     startRoutine(LoadSceneRoutine());
                 });
}

engine::Routine SplashScene::LoadSceneRoutine() {
    co_await engine::WaitForSeconds(0.25);
    // Checked after the wait, because both routines may be waiting at once; the first to resume
    // sets the flag and the other ends here.
    if (_isLoadScene) co_return;
    _isLoadScene = true;
    world().loadScene(Constants::MenuScene);
}

void SplashScene::Register(engine::TypeRegistry& r) {
    r.add<SplashScene>()
        .field("IsTest", &SplashScene::IsTest)
        .field("IsTestFull", &SplashScene::IsTestFull)
        .field("Bar", &SplashScene::Bar);
}
