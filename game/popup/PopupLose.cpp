/*
 * Ends a lost run. Show stops the run's timer, hides the HUD objects, puts up the ad rectangle and
 * starts the routine that brings the replay button in late. The player then leaves by one of two
 * ways: a rewarded ad whose callback pays, revives and closes the popup, or the replay button,
 * which goes through the loading scene.
 */
#include "game/popup/PopupLose.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/Constants.h"
#include "game/player/P_Controller.h"
#include "game/saved/GameModels.h"
#include "game/ui/UI_Timer.h"

void PopupLose::Show() {
    if (auto* popup = PopupBase.get()) popup->Show();
    UI_Timer::Instance().StopTime();
    if (auto* text = TxtDiamond.get()) text->setText("+" + std::to_string(Constants::DiamondRewardLose));
    for (const auto& object : HideList)
        if (object) object->setActive(false);
    if (auto* button = ButtonReplay.get()) button->setActive(false);
    // A second Show during the wait must not leave two routines running: the older one would
    // reveal the button early. Stopping it starts the full 2.5 s again.
    if (_replayRoutine) stopRoutine(_replayRoutine);
    _replayRoutine = startRoutine(ReplayRoutine());
    AdsManager::Instance().ShowMRect();
}

void PopupLose::Hide() {
    if (auto* popup = PopupBase.get()) popup->Hide();
}

void PopupLose::OnClickX3() {
    AdsManager::Instance().ShowRewardVideo(AdsRewardID::RewardLose,
                                           [self = engine::Ref<PopupLose>(this)](int id) {
                                               // Runs whenever the ad reports back, perhaps after
                                               // this popup has gone; then, or for another reward's
                                               // id, nothing is paid and nobody is revived.
                                               if (id != AdsRewardID::RewardLose || !self) return;
                                               // SetMoney adds to the balance rather than replacing
                                               // it: 10 diamonds and a reward of 1 make 11.
                                               GameModels::SetMoney(Constants::DiamondRewardLose);
                                               P_Controller::Instance().Reborn();
                                               for (const auto& object : self->HideList)
                                                   if (object) object->setActive(true);
                                               if (auto* popup = self->PopupBase.get()) popup->Exit();
                                               AdsManager::Instance().HideMRect();
                                           });
}

void PopupLose::OnClickReplay() {
    AdsManager::Instance().HideMRect();
    AdsManager::Instance().ShowInter();
    world().loadScene(Constants::LoadingScene);
}

engine::Routine PopupLose::ReplayRoutine() {
    co_await engine::WaitForSeconds(2.5);
    if (auto* button = ButtonReplay.get()) button->setActive(true);
}

void PopupLose::Register(engine::TypeRegistry& r) {
    r.add<PopupLose>()
        .field("PopupBase", &PopupLose::PopupBase)
        .field("TxtDiamond", &PopupLose::TxtDiamond)
        .field("ButtonReplay", &PopupLose::ButtonReplay)
        .field("HideList", &PopupLose::HideList)
        .handler("OnClickX3", &PopupLose::OnClickX3)
        .handler("OnClickReplay", &PopupLose::OnClickReplay)
        .handler("Hide", &PopupLose::Hide);
}
