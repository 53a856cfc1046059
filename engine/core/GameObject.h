/*
 * Holds a scene object's state and the templates that search it for components. Components are
 * owned here, while parent and children are plain pointers into the same tree. Searches match by
 * dynamic_cast, so asking for a base class also finds the classes derived from it.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

/// A scene object: name, tag, layer, active flag, place in the hierarchy, transform, components.
/// Created and destroyed only through its World.
class GameObject : public Handled {
public:
    GameObject(World& world, std::string name);
    ~GameObject();

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Changes this object's own flag through World, not directly.
    void setActive(bool active);
    bool isDestroyRequested() const { return destroyRequested_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    // A live view of the list: setParent on a child changes it, so loop over a copy when moving
    // children.
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();
    /// Moves the object under `parent` (null: the scene root), keeping its world pose by default.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    /// A descendant by a "/"-separated path of names.
    GameObject* findChild(std::string_view path) const;
    /// Its path of names from the root, "/"-separated.
    std::string path() const;

    // Builds the component and passes ownership to the overload below. The cast back to T is valid
    // because that overload returns the pointer it was given.
    template <typename T, typename... A>
    T* addComponent(A&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Takes ownership. The pointer must not be null, as its owner is written at once.
    Component* addComponent(std::unique_ptr<Component> c);

    // Returns the first match in the order of components_, or null.
    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive start ends the search at once, and an inactive child cuts off its whole
        // subtree.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        // The search is depth first and starts with the object itself, so a match deep under the
        // first child comes before one directly on the second.
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends without clearing `out`, so one vector can gather the results of several calls.
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* c : children_) c->getComponentsInChildren<T>(out, includeInactive);
    }
    // Starts with this object and then climbs; inactive ancestors are searched too.
    template <typename T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool persistent() const { return persistent_; }

private:
    friend class World;
    friend class SceneLoader;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch: it can be true while an inactive parent keeps the object inactive.
    bool activeSelf_ = true;
    // While set, findChild passes over the object even though its parent still lists it.
    bool destroyRequested_ = false;
    bool persistent_ = false;  // survives scene changes
    bool awakened_ = false;    // has been active in its hierarchy once
    bool suspended_ = false;   // being built by the loader: no lifecycle yet
    GameObject* parent_ = nullptr;
    // Must mirror the children's parent_ links, so change both together as setParent does.
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Declared after components_ and therefore destroyed before them: a component destructor run
    // from ~GameObject must not use it.
    Transform transform_{*this};
    size_t worldIndex_ = 0;
};

}  // namespace engine
