#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/AssetCatalog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/Text.h"

namespace engine::ui {

UiSystem& UiSystem::of(World& world) {
    if (auto* ui = world.subsystem<UiSystem>()) return *ui;
    // Handlers run inside the frame's phases, where adding a subsystem would disturb the
    // world's walk over them: the tweens they start find theirs in place.
    Tweens::of(world);
    UiSystem* ui = world.addSubsystem(std::make_unique<UiSystem>());
    world.assets().addKind("atlas", [ui](std::string_view name) { return ui->atlas(name).ok(); });
    world.assets().addKind("sprite", [ui](std::string_view name) { return ui->sprite(name) != nullptr; });
    return *ui;
}

void UiSystem::addCanvas(Canvas& c) {
    Ref<Canvas> r(&c);
    if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, Ref<Canvas>(&c));
}

void UiSystem::render() {
    if (!painter_) return;
    drawList(frameList_);
    painter_(frameList_);
}

void registerUiComponents(TypeRegistry& r) {
    Canvas::Register(r);
    RectTransform::Register(r);
    Image::Register(r);
    Text::Register(r);
    Button::Register(r);
    ShowHide::Register(r);
    AlphaGroup::Register(r);
}

}  // namespace engine::ui
