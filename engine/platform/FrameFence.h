#pragma once

#include <cstdint>

namespace engine {

/// Keeps the CPU at most one frame ahead of the GPU: a fence after each shown frame, then a wait
/// until the frame before it is drawn. Without it, a driver that queues work and does not wait
/// at the swap (a software rasteriser drawing into an offscreen surface, some phone drivers)
/// keeps piling whole frames of binned geometry into memory while the CPU outpaces it.
class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    /// After a frame's commands went out (after the swap): fences them, then waits until the
    /// previous frame's are done, at most a second (a driver that never signals cannot hang us).
    void frameShown();
    /// Deletes the waiting fence while its context is current (before the context goes).
    void release();

private:
    void* pending_ = nullptr;  ///< the previous frame's GLsync
    std::uint64_t generation_ = 0;
};

}  // namespace engine
