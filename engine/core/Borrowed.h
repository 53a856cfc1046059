#pragma once

namespace engine {

/// A pointer the world lends for the current frame: the caller does not own what it points at,
/// and it stays valid until the end of the frame (destruction is deferred to then). To keep an
/// object or component for longer, hold a `Ref` to it.
template <typename T>
using Borrowed = T*;

}  // namespace engine
