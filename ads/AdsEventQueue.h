#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "sdk/core/Signal.h"

class AdsManager;

namespace sdk::mediation {
class Mediation;
}

/// What the mediation SDK reports, on its way to the ads manager of the live scene. Managers die
/// with their scenes, and so do their handlers; this queue hears the SDK for the whole process,
/// so what arrives while no scene has a manager (the loading scene after a replay) waits for the
/// next scene's manager. Each event is handled once, by one manager.
class AdsEventQueue {
public:
    using Event = std::function<void(AdsManager&)>;

    /// True while the queue hears `sdk` (every connection made for it is still live).
    static bool Hears(const sdk::mediation::Mediation& sdk);
    /// Hears `sdk` through `connections` from now on; what was held for another SDK is dropped.
    static void Listen(const sdk::mediation::Mediation& sdk, std::vector<sdk::Connection> connections);
    /// Handled at once by the attached manager, else held until one attaches.
    static void Push(Event event);
    /// `manager` handles every event from now on, first those held, in the order they came.
    static void Attach(AdsManager& manager);
    /// `manager` no longer handles events (nothing happens if another one is attached).
    static void Detach(const AdsManager& manager);
    /// Events waiting for a manager.
    static size_t Held();
};
