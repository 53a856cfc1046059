/*
 * Offers free diamonds for a rewarded ad. Show writes the amount on the offer, OnClick only asks
 * for the ad, and the payment comes later, in the callback, which then closes the popup. The offer
 * and the payment read the same constant, so they cannot drift apart.
 */
#include "game/popup/PopupReward.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/TypeRegistry.h"
#include "game/context/Constants.h"
#include "game/ui/UI_PanelDiamond.h"

void PopupReward::Show() {
    if (::PopupBase* popup = PopupBase.get()) popup->Show();
    if (engine::ui::Text* text = TxtDiamond.get())
        text->setText("GET +" + std::to_string(Constants::DiamondFree));
}

void PopupReward::Hide() {
    if (::PopupBase* popup = PopupBase.get()) popup->Hide();
}

void PopupReward::OnClick() {
    AdsManager::Instance().ShowRewardVideo(
        AdsRewardID::FreeDiamond, [self = engine::Ref<PopupReward>(this)](int id) {
            // An ad that ends after the menu is gone pays nothing into a scene that is not there.
            if (id != AdsRewardID::FreeDiamond || !self) return;
            // Paid through the diamond panel, where the win and lose popups call
            // GameModels::SetMoney directly.
            UI_PanelDiamond::Instance().UpdateDiamond(Constants::DiamondFree);
            if (::PopupBase* popup = self->PopupBase.get()) popup->Hide();
        });
}

void PopupReward::Register(engine::TypeRegistry& r) {
    r.add<PopupReward>()
        .field("PopupBase", &PopupReward::PopupBase)
        .field("TxtDiamond", &PopupReward::TxtDiamond)
        .handler("Show", &PopupReward::Show)
        .handler("Hide", &PopupReward::Hide)
        .handler("OnClick", &PopupReward::OnClick);
}
