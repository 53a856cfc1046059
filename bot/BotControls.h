#pragma once
#include <optional>
#include <set>
#include <vector>

#include "bot/BotProfile.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace bot {

/// What the bot wants of its hands in one frame.
struct Intent {
    /// Where to turn the view: yaw and pitch, degrees; none keeps the view.
    std::optional<engine::Vec2> view;
    /// Walking direction in the world's ground plane; zero stands.
    engine::Vec3 walk{0.0f};
    bool attack = false;
    bool grenade = false;
    bool switchWeapon = false;
};

/// The bot's hands on a keyboard and a mouse: turns an intent into the key presses and the
/// mouse motion a player makes, never turning the view faster than the profile allows.
class BotControls {
public:
    /// `degreesPerPixel`: how far one pixel of mouse motion turns the view (yaw, pitch).
    BotControls(const BotProfile& profile, engine::Vec2 degreesPerPixel)
        : profile_(profile), degreesPerPixel_(degreesPerPixel) {}

    /// This frame's events for `intent`, with the view at `yaw` and `pitch` and `dt` seconds
    /// since the last frame.
    std::vector<engine::InputEvent> operate(const Intent& intent, float yaw, float pitch, double dt);

    /// The walking keys for a ground direction seen from a view at `yaw`.
    static std::set<engine::Key> walkKeys(const engine::Vec3& walk, float yaw);
    /// The largest turn in one frame of `dt` seconds, degrees.
    float turnLimit(double dt) const { return profile_.turnRate * static_cast<float>(dt); }

private:
    void hold(std::set<engine::Key> wanted, std::vector<engine::InputEvent>& out);

    BotProfile profile_;
    engine::Vec2 degreesPerPixel_;
    std::set<engine::Key> held_;
    std::vector<engine::Key> tapped_;
    engine::Vec2 view_{0.0f};
    /// The turn sent in the last frame, degrees.
    engine::Vec2 sent_{0.0f};
};

}  // namespace bot
