/*
 * Leads the key or controller action and the registered click handler to the same OnClick(), which
 * requests a rewarded video. The player is touched only in the reward callback, once the id
 * matches.
 */
#include "game/booster/BoosterMagnet.h"

#include "ads/AdsManager.h"
#include "ads/AdsRewardID.h"
#include "engine/core/TypeRegistry.h"
#include "game/controls/Controls.h"
#include "game/player/P_Controller.h"

void BoosterMagnet::Update() {
    if (Controls::DownInPlay(ControlAction::BoosterMagnet)) OnClick();
}

void BoosterMagnet::OnClick() {
    // The callback holds a Ref instead of a bare `this`, because the component may be destroyed
    // before the reward comes; the Ref then tests false.
    AdsManager::Instance().ShowRewardVideo(AdsRewardID::BoosterMagnet,
                                           [self = engine::Ref<BoosterMagnet>(this)](int id) {
                                               // A reward that arrives after the run is gone has no player to
                                               // apply to.
                                               if (id != AdsRewardID::BoosterMagnet || !self) return;
                                               P_Controller& controller = P_Controller::Instance();
                                               controller.BoosterMagnet();
                                           });
}

void BoosterMagnet::Register(engine::TypeRegistry& r) {
    r.add<BoosterMagnet>().handler("OnClick", &BoosterMagnet::OnClick);
}
