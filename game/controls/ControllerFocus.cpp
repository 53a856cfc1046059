/*
 * Hands the world's focus navigator the four handler names its cancel action looks for.
 */
#include "game/controls/ControllerFocus.h"

#include "engine/ui/FocusNavigator.h"

void InstallControllerFocus(engine::World& world) {
    engine::ui::FocusNavigator::of(world).setCancelHandlers(
        {"Hide", "OnClickExit", "OnClickNo", "OnClickResume"});
}
