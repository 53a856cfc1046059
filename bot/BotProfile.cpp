/*
 * Looks up a bot's fixed limits by exact, case-sensitive name; the novice is slower and less
 * steady.
 */
#include "bot/BotProfile.h"

namespace bot {

std::optional<BotProfile> BotProfile::named(std::string_view name) {
    if (name == "capable") return BotProfile{"capable", 0.25, 300.0f, 2.0f};
    if (name == "novice") return BotProfile{"novice", 0.4, 180.0f, 4.0f};
    return std::nullopt;
}

}  // namespace bot
