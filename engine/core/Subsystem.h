#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

/// An engine module that takes part in the frame. Hooks run in the order subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;

    /// Phase 1: platform events and input state.
    virtual void beginFrame() {}
    /// Phase 2, once per fixed step of scaled time: physics, then trigger and contact callbacks.
    virtual void fixedStep(double /*dt*/) {}
    /// Phase 6: tweens, animation controllers, navigation agents.
    virtual void afterUpdate(double /*dt*/, double /*unscaledDt*/) {}
    /// Phase 9: the 3D view, then the UI.
    virtual void render() {}
    /// A scene finished loading; `settings` is the scene document's "settings" member (or null).
    virtual void onSceneLoaded(const nlohmann::json& /*settings*/) {}
    /// The active scene's objects are about to be destroyed.
    virtual void onSceneUnloading() {}

    World* world = nullptr;
};

}  // namespace engine
