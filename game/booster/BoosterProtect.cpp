/*
 * Asks for a rewarded video on a click or on the shield action, and calls the player controller
 * only from the reward callback. Asking alone changes nothing on the player.
 */
#include "game/booster/BoosterProtect.h"

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/TypeRegistry.h"
#include "game/controls/Controls.h"
#include "game/player/P_Controller.h"

void BoosterProtect::Update() {
    if (Controls::DownInPlay(ControlAction::BoosterShield)) OnClick();
}

void BoosterProtect::OnClick() {
    AdsManager::Instance().ShowRewardVideo(AdsRewardID::BoosterProtect,
                                           [self = engine::Ref<BoosterProtect>(this)](int id) {
                                               // A reward that arrives after the run is gone has no player to
                                               // apply to.
                                               if (id != AdsRewardID::BoosterProtect || !self) return;
                                               // Looked up when the reward arrives, not when the
                                               // video is requested, and only after the `self`
                                               // check, so the call goes to the controller of that
                                               // moment.
                                               P_Controller& controller = P_Controller::Instance();
                                               controller.BoosterProtect();
                                           });
}

void BoosterProtect::Register(engine::TypeRegistry& r) {
    r.add<BoosterProtect>().handler("OnClick", &BoosterProtect::OnClick);
}
