#include "bot/BotControls.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bot {

using engine::InputEvent;
using engine::Key;

namespace {
/// The hand never asks the view to tip further up or down than this, degrees.
constexpr float kPitchLimit = 70.0f;
}  // namespace

std::set<Key> BotControls::walkKeys(const engine::Vec3& walk, float yaw) {
    std::set<Key> keys;
    const engine::Vec3 flat(walk.x, 0.0f, walk.z);
    if (glm::length(flat) < 1e-3f) return keys;
    const engine::Vec3 d = glm::normalize(flat);
    const float y = glm::radians(yaw);
    const float ahead = glm::dot(d, engine::Vec3(-std::sin(y), 0.0f, -std::cos(y)));
    const float right = glm::dot(d, engine::Vec3(std::cos(y), 0.0f, -std::sin(y)));
    // Eight directions: a key for every axis more than 67.5 degrees off the side.
    constexpr float kAxis = 0.38f;
    if (ahead > kAxis) keys.insert(Key::W);
    if (ahead < -kAxis) keys.insert(Key::S);
    if (right > kAxis) keys.insert(Key::D);
    if (right < -kAxis) keys.insert(Key::A);
    return keys;
}

void BotControls::hold(std::set<Key> wanted, std::vector<InputEvent>& out) {
    for (Key k : held_)
        if (!wanted.count(k)) out.push_back(InputEvent::keyUp(k));
    for (Key k : wanted)
        if (!held_.count(k)) out.push_back(InputEvent::keyDown(k));
    held_ = std::move(wanted);
}

std::vector<InputEvent> BotControls::operate(const Intent& intent, float yaw, float pitch, double dt) {
    std::vector<InputEvent> out;
    // A tap goes up in the frame after it went down.
    for (Key k : tapped_) out.push_back(InputEvent::keyUp(k));
    tapped_.clear();

    std::set<Key> wanted = walkKeys(intent.walk, yaw);
    if (intent.attack) wanted.insert(Key::E);
    hold(std::move(wanted), out);
    auto tap = [&](Key k) {
        out.push_back(InputEvent::keyDown(k));
        tapped_.push_back(k);
    };
    if (intent.grenade) tap(Key::G);
    if (intent.switchWeapon) tap(Key::F);

    // The motion of one frame reaches the view in the next: the view the hand works from is the
    // one it sees plus what it sent last frame, which is not yet in it. Counting that motion
    // twice would swing past the target.
    view_ = {std::remainder(yaw + sent_.x, 360.0f), pitch + sent_.y};
    sent_ = engine::Vec2(0.0f);
    if (intent.view) {
        const float wantPitch = std::clamp(intent.view->y, -kPitchLimit, kPitchLimit);
        engine::Vec2 turn(std::remainder(intent.view->x - view_.x, 360.0f), wantPitch - view_.y);
        const float limit = turnLimit(dt);
        if (const float len = glm::length(turn); len > limit) turn *= limit / len;
        // Mouse to the right turns the view right (yaw down); mouse up turns it up. (+ 0: a
        // rounded -0 would be written as such into a recording.)
        const float dx = std::round(-turn.x / degreesPerPixel_.x) + 0.0f;
        const float dy = std::round(-turn.y / degreesPerPixel_.y) + 0.0f;
        if (dx != 0.0f || dy != 0.0f) out.push_back(InputEvent::mouseMotion({dx, dy}));
        sent_ = {-dx * degreesPerPixel_.x, -dy * degreesPerPixel_.y};
    }
    return out;
}

}  // namespace bot
