/*
 * Keeps one entry per started routine and owns its coroutine frame until the routine ends, is
 * stopped or the scheduler is destroyed.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

struct Time;

/// Runs the routines of a world's components (frame phase 5).
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    /// Resumes every routine whose wait is over.
    void run(const Time& time);
    size_t activeCount() const;
    bool isRunning(RoutineHandle handle) const;

private:
    struct Entry {
        uint64_t id = 0;
        const Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        // Set when a stop arrives while the routine is executing; isRunning() reports false from
        // then on, though activeCount() still counts it.
        bool stopRequested = false;
        bool dead = false;
    };
    bool advance(Routine::Handle h, const Time& time);
    void kill(Entry& e);
    void resume(Entry& e, bool first, const Time* time);
    void compact();

    // Held by pointer so that an Entry keeps its address when a running routine starts another and
    // the vector grows.
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    bool needsCompact_ = false;
};

}  // namespace engine
