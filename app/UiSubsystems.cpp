#include "app/UiSubsystems.h"

#include "engine/animation/Animations.h"
#include "engine/core/World.h"
#include "engine/render/ViewQuality.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

void installUiSubsystems(engine::World& world, const UiToolOptions& options) {
    engine::Tweens::of(world);
    engine::Animations::of(world);
    // In place before any scene loads, for the scenes' setting appliers to fill.
    engine::ViewQuality::of(world);
    engine::Vec2 screen(1920.f, 1080.f);
    parseScreen(options.screen, screen);
    engine::ui::UiSystem::of(world).setScreenSize(screen);
}
