#include "game/component/FollowCamera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void FollowCamera::LateUpdate() {
    const engine::Camera* view = nullptr;
    for (const engine::Camera* c : world().findObjectsOfType<engine::Camera>()) {
        if (c->isActiveAndEnabled() && (!view || c->depth > view->depth)) view = c;
    }
    if (view) transform().setPosition(view->transform().position() + offset);
}

void FollowCamera::Register(engine::TypeRegistry& r) {
    r.add<FollowCamera>().field("offset", &FollowCamera::offset);
}
