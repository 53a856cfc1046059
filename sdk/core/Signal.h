#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sdk {

/// One subscription to a signal. Destroying or resetting it unsubscribes: the handler is never
/// called afterwards, not even by an emission that is already running.
class Connection {
public:
    Connection() = default;
    /// `live`, when given, says whether the signal still exists (see `live()`).
    explicit Connection(std::function<void()> disconnect, std::function<bool()> live = {})
        : disconnect_(std::move(disconnect)), live_(std::move(live)) {}
    Connection(Connection&& other) noexcept
        : disconnect_(std::exchange(other.disconnect_, {})), live_(std::exchange(other.live_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            reset();
            disconnect_ = std::exchange(other.disconnect_, {});
            live_ = std::exchange(other.live_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { reset(); }

    void reset() {
        live_ = {};
        if (auto d = std::exchange(disconnect_, {})) d();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }
    /// Connected to a signal that still exists: its handler can still be called.
    bool live() const { return connected() && (!live_ || live_()); }

private:
    std::function<void()> disconnect_;
    std::function<bool()> live_;
};

/// A list of handlers called in subscription order. Main thread only. Handlers may subscribe,
/// unsubscribe or destroy the signal's owner while an emission runs.
template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        state_->slots.push_back(slot);
        std::weak_ptr<State> weak = state_;
        return Connection(
            [weak, slot] {
                slot->alive = false;
                if (auto state = weak.lock()) std::erase(state->slots, slot);
            },
            [weak] { return !weak.expired(); });
    }

    void emit(Args... args) const {
        auto state = state_;  // keeps the slot list alive if a handler destroys our owner
        auto snapshot = state->slots;
        for (auto& slot : snapshot)
            if (slot->alive) slot->handler(args...);
    }

    size_t size() const { return state_->slots.size(); }

private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<State> state_;
};

/// Wraps callbacks so that they do nothing once the owner of this lifetime is gone.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <typename F>
    auto guard(F fn) const {
        return [weak = std::weak_ptr<char>(token_), fn = std::move(fn)](auto&&... args) mutable {
            if (weak.lock()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

}  // namespace sdk
