#pragma once
#include <map>
#include <string>

#include "sdk/core/Signal.h"

namespace sdk::messaging {

struct MessageReceivedEvent {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
};

struct TokenReceivedEvent {
    std::string token;
};

/// The messaging SDK: it starts when the first handler subscribes, then hands out this install's
/// token and any message that arrives. Handlers run on the main thread.
class Messaging {
public:
    virtual ~Messaging() = default;

    [[nodiscard]] virtual Connection subscribeMessageReceived(
        std::function<void(const MessageReceivedEvent&)> h) = 0;
    [[nodiscard]] virtual Connection subscribeTokenReceived(
        std::function<void(const TokenReceivedEvent&)> h) = 0;
};

}  // namespace sdk::messaging
