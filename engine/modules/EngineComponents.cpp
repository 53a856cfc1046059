/*
 * Fills one type registry by calling each module's own registration function in turn, so that a
 * caller needs a single call and a module with new component types is hooked in here.
 */
#include "engine/modules/EngineComponents.h"

#include "engine/animation/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void registerEngineComponents(TypeRegistry& r) {
    registerPhysicsComponents(r);
    registerNavigationComponents(r);
    registerAudioComponents(r);
    registerPoolComponents(r);
    registerRenderComponents(r);
    registerAnimationComponents(r);
    ui::registerUiComponents(r);
}

}  // namespace engine
