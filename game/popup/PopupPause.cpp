/*
 * Pauses and resumes the run by switching two things together, the world's time scale and the
 * tweens' default clock. Show stops time, opens the popup and hides the HUD. The three buttons
 * each take down the ad rectangle and set time going again, resume by way of Hide and the other
 * two just before they load a scene.
 */
#include "game/popup/PopupPause.h"

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/context/Constants.h"

namespace {

// While the game stands still, the interface's tweens run on real time: the pause popup's own
// opening, and the settings popup opened from it, which would otherwise never move.
void setPaused(engine::World& world, bool paused) {
    world.setTimeScale(paused ? 0.0 : 1.0);
    engine::Tweens::of(world).setDefaultClock(paused ? engine::TweenClock::Real : engine::TweenClock::Scaled);
}

}  // namespace

void PopupPause::Show() {
    setPaused(world(), true);
    // Opened only after the clock has been switched, so that the opening tween starts on real
    // time; on scaled time it would stand still.
    if (::PopupBase* popup = PopupBase.get()) popup->Show();
    for (const auto& object : HideList)
        if (object) object->setActive(false);
    AdsManager::Instance().ShowMRect();
}

void PopupPause::Hide() {
    setPaused(world(), false);
    if (::PopupBase* popup = PopupBase.get()) popup->Hide();
    for (const auto& object : HideList)
        if (object) object->setActive(true);
}

void PopupPause::OnClickResume() {
    AdsManager::Instance().HideMRect();
    Hide();
}

void PopupPause::OnClickHome() {
    AdsManager::Instance().HideMRect();
    AdsManager::Instance().ShowInter();
    // This way out does not pass through Hide, so time must be restored here, or the scale would
    // still be 0 when the menu is loaded.
    setPaused(world(), false);
    world().loadScene(Constants::MenuScene);
}

void PopupPause::OnClickReplay() {
    AdsManager::Instance().HideMRect();
    AdsManager::Instance().ShowInter();
    setPaused(world(), false);
    world().loadScene(Constants::GameScene);
}

void PopupPause::Register(engine::TypeRegistry& r) {
    r.add<PopupPause>()
        .field("PopupBase", &PopupPause::PopupBase)
        .field("HideList", &PopupPause::HideList)
        .handler("Show", &PopupPause::Show)
        .handler("Hide", &PopupPause::Hide)
        .handler("OnClickHome", &PopupPause::OnClickHome)
        .handler("OnClickReplay", &PopupPause::OnClickReplay)
        .handler("OnClickResume", &PopupPause::OnClickResume);
}
