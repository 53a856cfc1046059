#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace bot {

/// How quick and how steady a bot player is: the human limits every decision and every turn of
/// the view is held to.
struct BotProfile {
    std::string name;
    /// Seconds between something happening and the bot acting on it.
    double reaction = 0.25;
    /// The fastest turn of the view, degrees per second.
    float turnRate = 300.0f;
    /// The largest angle between where the bot means to aim and where it aims, degrees.
    float aimError = 2.0f;

    /// "capable" or "novice"; none for another name.
    static std::optional<BotProfile> named(std::string_view name);
};

}  // namespace bot
