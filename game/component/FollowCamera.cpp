/*
 * Copies only the view's position, after the frame's updates, and leaves the object's rotation
 * alone.
 */
#include "game/component/FollowCamera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void FollowCamera::LateUpdate() {
    const double now = world().time().unscaledTime;
    engine::Camera* view = _view.get();
    // A lost or disabled camera is replaced at once; while none is found, the search repeats every
    // frame.
    if (!view || !view->isActiveAndEnabled() || now >= _nextSearch) {
        view = engine::Camera::main(world());
        _view = view;
        _nextSearch = now + recheckEvery;
    }
    if (view) transform().setPosition(view->transform().position() + offset);
}

void FollowCamera::Register(engine::TypeRegistry& r) {
    r.add<FollowCamera>()
        .field("offset", &FollowCamera::offset)
        .field("recheckEvery", &FollowCamera::recheckEvery);
}
