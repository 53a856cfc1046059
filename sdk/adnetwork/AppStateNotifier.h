#pragma once
#include <functional>
#include <memory>

#include "sdk/core/Signal.h"

namespace sdk::adnetwork {

enum class AppState { Foreground, Background };

/// Foreground/background notifications from the platform. They may be raised on any thread, and
/// so are the handlers: a handler hands its work to the main-thread executor. A handler that
/// unsubscribes while another thread raises a notification may still get that one notification.
class AppStateNotifier {
public:
    [[nodiscard]] Connection subscribe(std::function<void(AppState)> handler);
    /// Any thread.
    void raise(AppState state);
    size_t subscribers() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_ = makeShared();
    static std::shared_ptr<Shared> makeShared();
};

}  // namespace sdk::adnetwork
