#pragma once

#include <cstdint>

namespace engine {

/// Which GL context GPU objects were made in. The platform starts a new generation whenever it
/// makes a context (first start, or after the old one was lost); a GPU object whose names belong
/// to an older generation re-creates itself from the data it kept, and never deletes the dead names.
class GlContext {
public:
    /// 0 while no context was ever made.
    static std::uint64_t generation();
    /// True while a context of the current generation is current on this thread.
    static bool alive();
    static void began();  ///< a new context is current
    static void ended();  ///< the context is gone (destroyed or lost)
};

}  // namespace engine
