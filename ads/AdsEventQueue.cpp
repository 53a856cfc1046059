/*
 * Carries mediation events to the attached AdsManager in the order they were pushed. Push appends
 * to a process-wide deque and drains it; with no live manager the events stay there until Attach
 * drains them. Hears tells a manager whether the SDK still has to be connected through Listen.
 */
#include "ads/AdsEventQueue.h"

#include <deque>

#include "ads/AdsManager.h"
#include "engine/core/Handle.h"

namespace {

struct QueueState {
    const sdk::mediation::Mediation* source = nullptr;
    std::vector<sdk::Connection> connections;
    std::deque<AdsEventQueue::Event> held;
    engine::Ref<AdsManager> manager;
    bool draining = false;
};

QueueState& state() {
    static QueueState s;
    return s;
}

void drain() {
    QueueState& s = state();
    if (s.draining) return;  // an event pushed by a handler runs after it, in order
    s.draining = true;
    while (!s.held.empty()) {
        // Looked up again for each event, because a handler can detach or destroy the manager; the
        // remaining events then stay queued.
        AdsManager* m = s.manager.get();
        if (!m) break;
        // Taken off the deque before it runs, since the handler may push further events onto it.
        AdsEventQueue::Event event = std::move(s.held.front());
        s.held.pop_front();
        event(*m);
    }
    s.draining = false;
}

}  // namespace

bool AdsEventQueue::Hears(const sdk::mediation::Mediation& sdk) {
    const QueueState& s = state();
    if (s.source != &sdk || s.connections.empty()) return false;
    // The same SDK address is not enough: one dead connection makes the caller connect afresh.
    for (const auto& c : s.connections)
        if (!c.live()) return false;
    return true;
}

void AdsEventQueue::Listen(const sdk::mediation::Mediation& sdk, std::vector<sdk::Connection> connections) {
    QueueState& s = state();
    s.source = &sdk;
    s.connections = std::move(connections);
    s.held.clear();
}

void AdsEventQueue::Push(Event event) {
    state().held.push_back(std::move(event));
    drain();
}

void AdsEventQueue::Attach(AdsManager& manager) {
    state().manager = engine::Ref<AdsManager>(&manager);
    drain();
}

void AdsEventQueue::Detach(const AdsManager& manager) {
    QueueState& s = state();
    // A new scene's manager may attach before the old one is disabled; the comparison keeps the
    // old one from removing it.
    if (s.manager.get() == &manager) s.manager = nullptr;
}

size_t AdsEventQueue::Held() {
    return state().held.size();
}
