/*
 * Keeps the tree of scene objects consistent and tells World what changed. Parent links are walked
 * upward for activity, root and path, and child lists downward for lookup by name. Reparenting
 * edits both ends of a link, with World's root list standing in for a missing parent.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Handled(true), world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::warn("object '{}': layer {} is outside 0-31, kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    // One inactive or suspended ancestor switches off everything below it.
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->suspended_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    world_.setObjectActive(*this, active);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Meeting this object above the new parent would close a loop, and the upward walks in
    // activeInHierarchy, root and path would never end.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            log::warn("object '{}' cannot become a child of its own descendant", name_);
            return;
        }
    }
    // Pose and activity are read under the old parent, because the same calls answer for the new
    // one after the relink.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world_.detachRoot(*this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        persistent_ = parent_->root()->persistent_;
    } else {
        world_.attachRoot(*this);
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // The divisor is kept positive and the sign put back afterwards: world scale 6 under a
        // parent scale of -2 gives 6 / 2 * -1 = -3.
        const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1.0f);
        transform_.setLocalScale(scale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) *
                                 glm::sign(parentScale));
    } else {
        transform_.markDirty();
    }
    // World hears only of a flip in effective activity, so a move between two active parents makes
    // neither call.
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) world_.onBecameInactive(*this);
    if (!wasActive && nowActive) world_.onBecameActive(*this);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // The path is shortened before the skip below, so "a//b" and "a/./b" both reach "a/b" and
        // the loop still advances. An empty path yields this object itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        // The first of several same-named children wins.
        for (const GameObject* c : cur->children_)
            if (c->name_ == part && !c->destroyRequested_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before World is told of it.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_.componentAdded(*this, *raw);
    return raw;
}

}  // namespace engine
