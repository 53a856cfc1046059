/*
 * Settles a won run at the moment its popup opens. Show stops the timer, records the played level,
 * pays the win reward and only then displays the total, so each call of Show pays once more. The
 * two buttons both end in the menu; the rewarded ad adds its diamonds first, in a callback.
 */
#include "game/popup/PopupWin.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/Constants.h"
#include "game/context/GameContext.h"
#include "game/saved/GameModels.h"
#include "game/saved/MapModels.h"
#include "game/ui/UI_Timer.h"
#include "kit/utils/StringUtils.h"

namespace {
// Added on top of what Show has already paid, not a multiplier: with a win reward of 1, a balance
// of 10 becomes 11 on opening and 14 after the ad.
constexpr int kDiamondRewardX3 = 3;
}

void PopupWin::Show() {
    if (auto* popup = PopupBase.get()) popup->Show();
    if (auto* text = TxtDiamond.get()) text->setText("+" + std::to_string(Constants::DiamondRewardWin));
    UI_Timer& timer = UI_Timer::Instance();
    if (auto* text = TxtTime.get()) text->setText(StringUtils::ConvertSecondTo_M_S(timer.TotalTime));
    if (auto* button = ButtonReplay.get()) button->setActive(false);
    timer.StopTime();
    // Showing the popup again starts the wait afresh; an older routine left running would reveal
    // the button too soon.
    if (_replayRoutine) stopRoutine(_replayRoutine);
    _replayRoutine = startRoutine(ReplayRoutine());
    for (const auto& object : HideList)
        if (object) object->setActive(false);
    // Without a current map no level is recorded, but the reward below is still paid.
    if (GameContext::CurrentMapOwner) MapModels::PassPlay(GameContext::CurrentMapOwner->Id);
    GameModels::SetMoney(Constants::DiamondRewardWin);
    // Must follow SetMoney, because it reads the balance back; called earlier, it would show the
    // total from before the win.
    ShowTotal();
    AdsManager::Instance().ShowMRect();
}

void PopupWin::ShowTotal() {
    const auto data = GameModels::GetData();
    // With no record loaded the label shows 0.
    if (auto* text = TxtTotal.get()) text->setNumber(data ? data->Money : 0);
}

void PopupWin::Hide() {
    if (auto* popup = PopupBase.get()) popup->Hide();
}

void PopupWin::OnClickX3() {
    AdsManager::Instance().ShowRewardVideo(AdsRewardID::X3, [self = engine::Ref<PopupWin>(this)](int id) {
        // Another reward's id, or a popup that has gone by the time the ad ends, brings neither
        // diamonds nor the move to the menu.
        if (id != AdsRewardID::X3 || !self) return;
        GameModels::SetMoney(kDiamondRewardX3);
        self->ShowTotal();
        self->world().loadScene(Constants::MenuScene);
        AdsManager::Instance().HideMRect();
    });
}

void PopupWin::OnClickNext() {
    AdsManager::Instance().HideMRect();
    AdsManager::Instance().ShowInter();
    world().loadScene(Constants::MenuScene);
}

engine::Routine PopupWin::ReplayRoutine() {
    co_await engine::WaitForSeconds(2.5);
    if (auto* button = ButtonReplay.get()) button->setActive(true);
}

void PopupWin::Register(engine::TypeRegistry& r) {
    r.add<PopupWin>()
        .field("PopupBase", &PopupWin::PopupBase)
        .field("TxtTime", &PopupWin::TxtTime)
        .field("TxtDiamond", &PopupWin::TxtDiamond)
        .field("TxtTotal", &PopupWin::TxtTotal)
        .field("ButtonReplay", &PopupWin::ButtonReplay)
        .field("HideList", &PopupWin::HideList)
        .handler("OnClickX3", &PopupWin::OnClickX3)
        .handler("OnClickNext", &PopupWin::OnClickNext)
        .handler("Hide", &PopupWin::Hide);
}
