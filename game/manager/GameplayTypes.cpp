/*
 * Passes one type registry to the static Register function of each gameplay component listed. A
 * new component of this group needs its own call here, because Register does nothing until it is
 * called. Fields are registered under string names, so renaming a C++ member does not change the
 * name used in data.
 */
#include "game/manager/GameplayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/component/AreaDeath.h"
#include "game/component/EffectPlayer.h"
#include "game/component/Energy.h"
#include "game/component/FloatingItem.h"
#include "game/component/FollowCamera.h"
#include "game/component/Magnet.h"
#include "game/component/P_Magnet.h"
#include "game/component/SoundLoop.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/MonsterVoice.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"

void registerGameplayTypes(engine::TypeRegistry& r) {
    Enemy::Register(r);
    EnemyAnimation::Register(r);
    MonsterVoice::Register(r);
    AreaDeath::Register(r);
    EffectPlayer::Register(r);
    Energy::Register(r);
    Magnet::Register(r);
    P_Magnet::Register(r);
    FloatingItem::Register(r);
    SoundLoop::Register(r);
    FollowCamera::Register(r);
    GameManager::Register(r);
    LevelManager::Register(r);
}
