/*
 * Places a canvas element over a point of the 3D world. Each LateUpdate takes the cached camera,
 * projects the anchor to pixels within the canvas's view, and converts those to canvas units. The
 * depth from the same projection decides whether the element shows and how large it is.
 */
#include "game/weapon/WorldLabel.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

bool WorldLabel::Project(const engine::GameObject& camera, float fieldOfView, const engine::Vec2& screen,
                         const engine::Vec3& world, engine::Vec2& screenPoint, float& depth) {
    // Also keeps the aspect ratio below from dividing by zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return false;
    const engine::Vec4 inView = camera.transform().worldToLocal() * engine::Vec4(world, 1.0f);
    // The camera looks along its negative z, so a view-space z of -5 is a depth of 5.
    depth = -inView.z;
    // Matches the near plane below, and keeps clip.w, which equals the depth here, away from zero
    // for the divide.
    if (depth <= 0.01f) return false;
    const glm::mat4 projection =
        glm::perspective(glm::radians(fieldOfView), screen.x / screen.y, 0.01f, 1000.0f);
    const engine::Vec4 clip = projection * inView;
    const engine::Vec2 ndc = engine::Vec2(clip) / clip.w;
    // Y is flipped to count from the top: on 800 x 600, ndc (0, 0.5) gives (400, 150).
    screenPoint = {(ndc.x + 1.0f) * 0.5f * screen.x, (1.0f - ndc.y) * 0.5f * screen.y};
    return true;
}

void WorldLabel::LateUpdate() {
    engine::GameObject* element = Element.get();
    const engine::ui::Canvas* canvas = gameObject().getComponent<engine::ui::Canvas>();
    if (!element || !canvas) return;
    const engine::GameObject* anchor = Anchor ? Anchor.get() : &gameObject();
    // Looked up again only when the one found last is gone or off: a search walks every object.
    const engine::Camera* camera = _camera.get();
    if (!camera || !camera->isActiveAndEnabled()) {
        _camera = engine::Camera::main(world());
        camera = _camera.get();
    }
    // The 3D view fills the canvas's part of the screen (a band across a portrait screen).
    const engine::Vec4 view = canvas->viewportFor(engine::ui::UiSystem::of(world()).screenSize());
    const engine::Vec2 screen(view.z, view.w);
    engine::Vec2 point{0.0f};
    float depth = 0.0f;
    // The order matters: both pointers are tested before use, and depth is meaningful only after
    // Project succeeds.
    const bool seen = anchor && camera &&
                      Project(camera->gameObject(), camera->fieldOfView, screen,
                              anchor->transform().position(), point, depth) &&
                      depth <= MaxDistance;
    if (element->activeSelf() != seen) element->setActive(seen);
    if (!seen) return;
    const float k = canvas->scaleFor(engine::ui::UiSystem::of(world()).screenSize());
    // Canvas units counted from the bottom: with k = 2 and a view 600 high, pixel (400, 150)
    // becomes (200, 225).
    element->transform().setLocalPosition({point.x / k, (screen.y - point.y) / k, 0.0f});
    // With NearDistance 3 the scale is 1 up to depth 3, 0.5 at 6, and stays at 0.35 from about 8.6
    // on.
    const float size = std::clamp(NearDistance / std::max(depth, 0.01f), 0.35f, 1.0f);
    element->transform().setLocalScale({size, size, 1.0f});
}

void WorldLabel::Register(engine::TypeRegistry& r) {
    r.add<WorldLabel>()
        .field("Anchor", &WorldLabel::Anchor)
        .field("Element", &WorldLabel::Element)
        .field("MaxDistance", &WorldLabel::MaxDistance)
        .field("NearDistance", &WorldLabel::NearDistance);
}
