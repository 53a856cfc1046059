#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class TypeRegistry;
}

namespace Brasko {

class Collider2D;  // 2D physics is not part of this game; its hooks exist for the kit's API.
class Collision2D;

/// The base of the game's and the kit's components: the creation pose, a one-call switch of the
/// whole object, and the engine's notifications as hooks a component overrides as it needs.
class MonoBase : public engine::Component {
public:
    NR_COMPONENT_IN(Brasko, MonoBase);

    engine::Transform* trans = nullptr;
    engine::Vec3 BeginPosition{0.0f};
    engine::Vec3 BeginLocalPosition{0.0f};
    engine::Vec3 BeginScale{1.0f};

    /// On creation: remembers the transform and the pose the object has now.
    virtual void Awake();
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}
    virtual void OnCollisionEnter(const engine::Collision&) {}
    virtual void OnCollisionExit(const engine::Collision&) {}
    virtual void OnTriggerEnter(engine::Collider&) {}
    virtual void OnTriggerExit(engine::Collider&) {}
    virtual void OnTriggerStay(engine::Collider&) {}

    // The per-frame notifications, under the names the game's components use.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    /// Switches the whole object (and its children) on or off.
    void SetActive(bool status);
    void ResetPositionToBegin();
    void ResetLocalPositionToBegin();
    void ResetScale();

    static void Register(engine::TypeRegistry& r);

protected:
    // Seen by the component types below, which tell the world they have frame hooks by them.
    void update() final { Update(); }
    void lateUpdate() final { LateUpdate(); }

private:
    void awake() final { Awake(); }
    void onEnable() final { OnEnable(); }
    void start() final { Start(); }
    void onDisable() final { OnDisable(); }
    void onDestroy() final { OnDestroy(); }
    void onTriggerEnter(engine::Collider& c) final { OnTriggerEnter(c); }
    void onTriggerStay(engine::Collider& c) final { OnTriggerStay(c); }
    void onTriggerExit(engine::Collider& c) final { OnTriggerExit(c); }
    void onCollisionEnter(const engine::Collision& c) final { OnCollisionEnter(c); }
    void onCollisionExit(const engine::Collision& c) final { OnCollisionExit(c); }
};

}  // namespace Brasko
