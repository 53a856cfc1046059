/*
 * Carries a caught item in a straight line at constant speed, frame by frame, once P_Magnet has
 * set IsMagnet.
 */
#include "game/component/Magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/player/P_Controller.h"

void Magnet::Update() {
    if (!IsMagnet) return;
    engine::GameObject* target = P_Controller::Instance().TargetPoint.get();
    if (!target) return;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = target->transform().position();
    const engine::Vec3 gap = to - from;
    const float distance = glm::length(gap);
    const float step = SpeedFly * static_cast<float>(world().time().deltaTime);
    // Landing on the target prevents overshoot and a division by zero: at speed 15, a 0.02 s frame
    // steps 0.3, so a gap of 0.2 snaps.
    transform().setPosition(distance <= step || distance == 0.0f ? to : from + gap / distance * step);
}

void Magnet::Register(engine::TypeRegistry& r) {
    r.add<Magnet>().field("SpeedFly", &Magnet::SpeedFly).field("IsMagnet", &Magnet::IsMagnet);
}
