#include "game/component/FloatingItem.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void FloatingItem::Update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    _phase = std::fmod(_phase + dt * BobSpeed, 1.0f);
    // Up and the turn are the world's, however the item's parent is placed, so the bob follows
    // the parent when it moves (an item flying to the player).
    const engine::Transform* parent = transform().parent();
    const engine::Vec3 up =
        parent ? glm::normalize(glm::inverse(parent->rotation()) * engine::kUp) : engine::kUp;
    transform().setLocalPosition(BeginLocalPosition +
                                 up * (BobHeight * std::sin(_phase * glm::two_pi<float>())));
    transform().setRotation(glm::angleAxis(glm::radians(TurnSpeed * dt), engine::kUp) *
                            transform().rotation());
}

void FloatingItem::Register(engine::TypeRegistry& r) {
    r.add<FloatingItem>()
        .field("BobHeight", &FloatingItem::BobHeight)
        .field("BobSpeed", &FloatingItem::BobSpeed)
        .field("TurnSpeed", &FloatingItem::TurnSpeed);
}
