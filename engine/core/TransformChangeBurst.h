#pragma once

namespace engine {

/// While one lives, a transform changed again, or below one already changed, since it began is
/// not marked as moved once more: it and everything below it were, and nothing has read them
/// since. For a burst of changes to many transforms of one tree (a pose) that reads none of
/// their versions in between; a read of world values in between is seen, and the transforms below
/// the one read are marked again.
class TransformChangeBurst {
public:
    TransformChangeBurst();
    ~TransformChangeBurst();
    TransformChangeBurst(const TransformChangeBurst&) = delete;
    TransformChangeBurst& operator=(const TransformChangeBurst&) = delete;
};

}  // namespace engine
