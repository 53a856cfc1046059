/*
 * Turns a finger's position on the stick into an input vector and a knob position. A press claims
 * the stick and counts at once, before any drag; later drags of that pointer go through Follow,
 * and its release or a disable goes through Release, which centres everything.
 */
#include "game/player/UI_MoveStick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

void UI_MoveStick::onPointerDown(const engine::ui::PointerEventData& e) {
    if (IsHeld()) return;  // a second finger on the stick does not take it over
    _pointer = e.pointerId;
    Follow(e.screenPosition);
}

void UI_MoveStick::onDrag(const engine::ui::PointerEventData& e) {
    if (e.pointerId == _pointer) Follow(e.screenPosition);
}

void UI_MoveStick::onPointerUp(const engine::ui::PointerEventData& e) {
    if (e.pointerId == _pointer) Release();
}

void UI_MoveStick::OnDisable() {
    Release();
}

void UI_MoveStick::Follow(const engine::Vec2& screenPoint) {
    const auto node = engine::ui::UiSystem::of(world()).nodeOf(gameObject());
    if (!node) return;
    const engine::Vec4 rect = node->screenRect();
    // Half the width on screen is the full throw, so with a radius of 80 a finger 40 pixels right
    // of the centre gives 0.5. The check below guards the division.
    const float radius = rect.z * 0.5f;
    if (radius <= 0.0f) return;
    const engine::Vec2 centre(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
    // Screen Y grows downwards; forward is up.
    engine::Vec2 offset = (screenPoint - centre) / radius;
    offset.y = -offset.y;
    // Beyond the rim only the direction counts: (3, 4) becomes (0.6, 0.8).
    if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    _axes = glm::length(offset) < DeadZone ? engine::Vec2(0.0f) : offset;
    if (engine::GameObject* knob = Knob.get()) {
        // The knob is placed in the node's own units, not screen pixels, and follows the raw
        // offset, so it moves visibly even inside the dead zone.
        const float units = (node->rectMax.x - node->rectMin.x) * 0.5f;
        knob->transform().setLocalPosition({offset.x * units, offset.y * units, 0.0f});
    }
}

void UI_MoveStick::Release() {
    _pointer = kNoPointer;
    _axes = engine::Vec2(0.0f);
    if (engine::GameObject* knob = Knob.get()) knob->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
}

void UI_MoveStick::Register(engine::TypeRegistry& r) {
    r.add<UI_MoveStick>().field("Knob", &UI_MoveStick::Knob).field("DeadZone", &UI_MoveStick::DeadZone);
}
