#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class TypeRegistry;

/// Casts a ray from its object along the object's forward direction, on every physics step or
/// every frame, and reports the hits (nearest first; possibly none) to its subscribers.
class RayQuery : public Component {
public:
    NR_COMPONENT(RayQuery);

    enum class Timing : int { FixedStep = 0, Frame = 1 };
    using Listener = std::function<void(const std::vector<RaycastHit>&)>;

    float length = 100.0f;
    int layerMask = -1;   ///< bit set of layers; -1: all
    bool allHits = true;  ///< false: the nearest hit only
    bool queryTriggers = false;
    /// Leaves out the colliders of the hierarchy the query sits in (the shooter's own body).
    bool ignoreOwnHierarchy = true;
    Timing timing = Timing::FixedStep;

    /// Returns an id for `unsubscribe`. Listeners are called in subscription order.
    int subscribe(Listener listener);
    void unsubscribe(int id);

    /// Runs the query now and reports it.
    void run();
    const std::vector<RaycastHit>& lastHits() const { return hits_; }

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Subscription {
        int id;
        Listener listener;
    };
    std::vector<Subscription> listeners_;
    std::vector<RaycastHit> hits_;
    int nextId_ = 1;
};

}  // namespace engine
