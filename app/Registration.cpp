#include "app/Registration.h"

#include "engine/animation/Animations.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

void registerAllComponentTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    engine::registerAnimationComponents(r);
    engine::ui::registerUiComponents(r);
}
