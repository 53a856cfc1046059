#pragma once
#include <string>

#include "sdk/core/Runtime.h"
#include "sdk/messaging/Messaging.h"

namespace sdk::messaging {

/// The messaging SDK working offline: the token is made once per install and kept in the SDKs'
/// file; messages arrive only through `deliver` (tests, tools).
class LocalMessaging : public Messaging {
public:
    explicit LocalMessaging(Runtime& runtime) : runtime_(runtime) {}

    Connection subscribeMessageReceived(std::function<void(const MessageReceivedEvent&)> h) override;
    Connection subscribeTokenReceived(std::function<void(const TokenReceivedEvent&)> h) override;

    /// Any thread: a message arrives; subscribers get it on the main thread.
    void deliver(MessageReceivedEvent message);
    bool started() const { return started_; }
    const std::string& token() const { return token_; }

private:
    void start();

    Runtime& runtime_;
    Signal<const MessageReceivedEvent&> message_;
    Signal<const TokenReceivedEvent&> tokenSignal_;
    std::string token_;
    bool started_ = false;
    Lifetime lifetime_;
};

}  // namespace sdk::messaging
