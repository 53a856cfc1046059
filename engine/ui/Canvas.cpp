#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::scaleFor(const Vec2& screen) const {
    float ref = std::min(referenceResolution.x, referenceResolution.y);
    float shorter = std::min(screen.x, screen.y);
    if (ref <= 0.f || shorter <= 0.f) return 1.f;
    return shorter / ref;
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
