#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

/// A routine started on a component; stop it with Component::stopRoutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// True when T's `update` or `lateUpdate` is declared below Component: a pointer to a member that
/// T only inherits from Component has Component's type. Used inside T, which may keep them protected.
#define NR_DECLARES_FRAME_HOOKS(T)                                             \
    (!std::is_same_v<decltype(&T::update), void (::engine::Component::*)()> || \
     !std::is_same_v<decltype(&T::lateUpdate), void (::engine::Component::*)()>)

/// Declares a component's type name for the registry, scene data and dumps. (The qualified name
/// is read by the registry's templates only, which a component local to one file may never use.)
#define NR_COMPONENT(Name)                                                     \
    static constexpr std::string_view kTypeName = #Name;                       \
    [[maybe_unused]] static constexpr std::string_view kQualifiedName = #Name; \
    std::string_view typeName() const override {                               \
        return kTypeName;                                                      \
    }                                                                          \
    bool hasFrameHooks() const override {                                      \
        return NR_DECLARES_FRAME_HOOKS(Name);                                  \
    }

/// The same for a type inside a namespace: the qualified name is "Namespace.Name".
#define NR_COMPONENT_IN(Namespace, Name)                                                      \
    static constexpr std::string_view kTypeName = #Name;                                      \
    [[maybe_unused]] static constexpr std::string_view kQualifiedName = #Namespace "." #Name; \
    std::string_view typeName() const override {                                              \
        return kTypeName;                                                                     \
    }                                                                                         \
    bool hasFrameHooks() const override {                                                     \
        return NR_DECLARES_FRAME_HOOKS(Name);                                                 \
    }

/// Behaviour attached to a scene object. The world calls the hooks; see World for the order.
class Component : public Handled {
public:
    Component() = default;
    virtual ~Component();

    virtual std::string_view typeName() const = 0;
    /// Whether the type, or one of the types it derives from, has its own `update` or
    /// `lateUpdate`: the world calls those of the live components that have, in enabling order.
    virtual bool hasFrameHooks() const { return true; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object active in its hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return live_; }
    bool isDestroyRequested() const { return destroyRequested_; }

    /// Starts a routine owned by this component: it runs until its first wait at once.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    /// Written by kit components: lines at or below this level are logged.
    int debugLevel = 0;

    // Hooks, called by the world.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// After scene data has set every field (before awake).
    virtual void onLoaded() {}

    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

private:
    friend class World;
    friend class GameObject;
    friend class SceneLoader;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;  // OnDestroy has run
    int32_t updateSlot_ = -1;
};

}  // namespace engine
