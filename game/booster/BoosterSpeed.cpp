/*
 * Turns the speed action or a click into a request for a rewarded video, and starts the boost on
 * the player controller when the matching reward comes back.
 */
#include "game/booster/BoosterSpeed.h"

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/TypeRegistry.h"
#include "game/controls/Controls.h"
#include "game/player/P_Controller.h"

void BoosterSpeed::Update() {
    if (Controls::DownInPlay(ControlAction::BoosterSpeed)) OnClick();
}

void BoosterSpeed::OnClick() {
    AdsManager::Instance().ShowRewardVideo(AdsRewardID::BoosterX2Speed,
                                           [self = engine::Ref<BoosterSpeed>(this)](int id) {
                                               // A reward that arrives after the run is gone has no player to
                                               // apply to.
                                               if (id != AdsRewardID::BoosterX2Speed || !self) return;
                                               P_Controller& controller = P_Controller::Instance();
                                               controller.BoosterSpeed();
                                           });
}

void BoosterSpeed::Register(engine::TypeRegistry& r) {
    r.add<BoosterSpeed>().handler("OnClick", &BoosterSpeed::OnClick);
}
