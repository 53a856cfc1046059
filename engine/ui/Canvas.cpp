/*
 * Works out how a canvas lies on a screen of a given size. The viewport comes first, the scale is
 * taken from its shorter side, and the size in units is the viewport divided by that scale. The
 * canvas is listed with the interface system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Vec4 Canvas::viewportFor(const Vec2& screen) const {
    // 1080x1920 and 1920x1080 give the same viewport.
    const Vec2 landscape(std::max(referenceResolution.x, referenceResolution.y),
                         std::min(referenceResolution.x, referenceResolution.y));
    return landscapeViewport(screen, landscape);
}

float Canvas::scaleFor(const Vec2& screen) const {
    const Vec4 view = viewportFor(screen);
    float ref = std::min(referenceResolution.x, referenceResolution.y);
    float shorter = std::min(view.z, view.w);
    // Never returns 0 or less, because sizeFor() divides by the result.
    if (ref <= 0.f || shorter <= 0.f) return 1.f;
    return shorter / ref;
}

Vec2 Canvas::sizeFor(const Vec2& screen) const {
    const Vec4 view = viewportFor(screen);
    return Vec2(view.z, view.w) / scaleFor(screen);
}

void Canvas::onEnable() {
    UiSystem::of(world()).addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().subsystem<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::Register(TypeRegistry& r) {
    r.add<Canvas>()
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine::ui
