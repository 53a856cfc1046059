/*
 * Asks for the menu music as soon as the scene component awakes, after the base class's own Awake.
 */
#include "game/scenes/MenuScene.h"

#include "engine/core/TypeRegistry.h"
#include "game/utils/SoundUtils.h"

void MenuScene::Awake() {
    MonoBase::Awake();
    SoundUtils::HomeMusic();
}

void MenuScene::Register(engine::TypeRegistry& r) {
    r.add<MenuScene>();
}
