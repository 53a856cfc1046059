/*
 * Hands a token and incoming messages to subscribers. The first subscription of either kind starts
 * the service, which draws a single answer; if it is Ok, the token is read from the database or
 * made and stored, then emitted.
 */
#include "sdk/messaging/LocalMessaging.h"

#include <fmt/format.h>

namespace sdk::messaging {
namespace {
constexpr const char* kTokenKey = "messaging.token";
}

Connection LocalMessaging::subscribeMessageReceived(std::function<void(const MessageReceivedEvent&)> h) {
    auto c = message_.connect(std::move(h));
    start();
    return c;
}

Connection LocalMessaging::subscribeTokenReceived(std::function<void(const TokenReceivedEvent&)> h) {
    auto c = tokenSignal_.connect(std::move(h));
    // The event goes to the whole signal, so earlier subscribers receive the same token again.
    if (started_ && !token_.empty()) {
        // a late subscriber still learns the token
        runtime_.deliver(lifetime_.guard([this] { tokenSignal_.emit(TokenReceivedEvent{token_}); }));
    }
    start();
    return c;
}

void LocalMessaging::start() {
    if (started_) return;
    // Set before the answer is known, so a start that fails is not retried and the token stays
    // empty.
    started_ = true;
    const Answer a = runtime_.answers().next(Request::MessagingToken);
    if (a.outcome != Outcome::Ok) return;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this] {
        Database* db = runtime_.database().valueOr(nullptr);
        if (db) {
            auto rows = db->query("SELECT value FROM sdk_state WHERE key = ?1", {std::string(kTokenKey)});
            if (rows && !rows.value().empty()) token_ = std::get<std::string>(rows.value().front().front());
        }
        // Without a database a token is still made, but it lasts only as long as this object.
        if (token_.empty()) {
            auto& rng = runtime_.answers().random();
            // Drawn in turn (a call's arguments have no order), so every compiler makes the same token.
            const auto low = rng();
            const auto high = rng();
            // Each number is padded to 16 hex digits, so 255 becomes 00000000000000ff.
            token_ = fmt::format("{:016x}{:016x}", high, low);
            if (db)
                (void)db->execute("INSERT OR REPLACE INTO sdk_state (key, value) VALUES (?1, ?2)",
                                  {std::string(kTokenKey), token_});
        }
        tokenSignal_.emit(TokenReceivedEvent{token_});
    }));
}

void LocalMessaging::deliver(MessageReceivedEvent message) {
    runtime_.executor().post(
        lifetime_.guard([this, message = std::move(message)] { message_.emit(message); }));
}

}  // namespace sdk::messaging
