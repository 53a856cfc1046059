/*
 * Keeps the scene objects, takes them through their lifecycle and drives the frame. objects_ owns
 * them, while roots_, the child lists and updateList_ hold plain pointers, which must be cleared
 * before an object is freed. Activation awakes and enables components and queues their start for
 * runStarts(); deactivation stops their routines and disables them. destroy() only queues, and
 * flushDestruction() removes late in the frame or during a scene change. Each change of objects or
 * components bumps structure_, so searches by type rebuild their index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
// Slack for comparing summed times, so that rounding does not push a fixed step or a delayed
// destruction into the next frame.
constexpr double kTimeEpsilon = 1e-9;
// Hooks may queue or create more while things are destroyed; this bounds the repeats.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

World::World(WorldOptions options)
    : resources_(std::make_unique<Resources>(options.resourceRoot)),
      assets_(std::make_unique<AssetCatalog>()),
      random_(std::make_unique<Random>(options.seed)),
      routines_(std::make_unique<RoutineScheduler>()),
      settings_(options.settings) {
    // Remembered so that the destructor can make the earlier world current again.
    previousCurrent_ = gCurrent;
    gCurrent = this;
    assets_->addKind("template", [this](std::string_view path) { return resources_->exists(path); });
}

World::~World() {
    // Objects go first, with their hooks, while the subsystems they talk to still exist.
    for (int round = 0; round < kMaxDestroyRounds && !roots_.empty(); ++round) {
        // A copy, because destroyNow() takes each root out of roots_.
        std::vector<GameObject*> roots = roots_;
        for (GameObject* r : roots) destroyNow(*r);
    }
    while (!objects_.empty()) releaseObject(*objects_.back());
    // Only after the objects, since releasing one still stops its components' routines.
    routines_.reset();
    while (!subsystems_.empty()) {
        // One going may still look up the others: never hand out one that has gone.
        subsystemOfType_.clear();
        subsystems_.pop_back();
    }
    subsystemOfType_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::current() {
    return gCurrent;
}

TypeRegistry& World::registry() {
    return TypeRegistry::global();
}

void World::setTimeScale(double scale) {
    // Negative scales become 0 (paused); NaN and infinity become 1.
    time_.timeScale = std::isfinite(scale) ? std::max(0.0, scale) : 1.0;
    ++timeScaleChanges_;
}

// ---------------------------------------------------------------------------------------------
// Objects and the lifecycle

Borrowed<GameObject> World::createObject(std::string name, GameObject* parent, bool active) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    // Written directly, so that no hook runs before the object has its place in the tree.
    o->activeSelf_ = active;
    // Lets releaseObject() find the owning entry without a search.
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    structureChanged();
    if (parent) {
        o->parent_ = parent;
        o->persistent_ = parent->root()->persistent_;
        parent->children_.push_back(o);
    } else {
        attachRoot(*o);
    }
    // Last, so that awake and onEnable see the object already linked to its parent or the roots.
    if (o->activeInHierarchy()) onBecameActive(*o);
    return o;
}

// The object is owned but neither a root nor a child, and no hook runs; searches by type skip it
// while it is suspended. It ends in releaseSuspended() or discardSuspended().
GameObject* World::createSuspended(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    o->suspended_ = true;
    o->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    structureChanged();
    return o;
}

void World::releaseSuspended(GameObject& root, GameObject* parent) {
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
        root.persistent_ = parent->root()->persistent_;
        // World values may have been worked out while it had no parent.
        root.transform_.markDirty();
    } else {
        attachRoot(root);
    }
    // Cleared before the hooks run, so that a search by type made from one of them no longer skips
    // this object.
    root.suspended_ = false;
    if (root.activeInHierarchy()) onBecameActive(root);
}

// Frees the tree without running onDisable or onDestroy.
void World::discardSuspended(GameObject& root) {
    if (root.parent_) std::erase(root.parent_->children_, &root);
    releaseObject(root);
}

void World::attachRoot(GameObject& o) {
    roots_.push_back(&o);
}

void World::detachRoot(GameObject& o) {
    std::erase(roots_, &o);
}

void World::componentAdded(GameObject& o, Component& c) {
    structureChanged();
    // On an inactive object nothing runs yet; onBecameActive() awakes the component later.
    if (!o.activeInHierarchy()) return;
    awakeComponent(c);
    // Everything is checked again because awake() may have disabled, enabled or destroyed the
    // component, or switched its object off.
    if (c.enabled_ && !c.live_ && !c.destroyRequested_ && o.activeInHierarchy()) enableComponent(c);
}

void World::awakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so that a hook leading back here cannot run awake() twice.
    c.awoken_ = true;
    c.awake();
}

void World::enableComponent(Component& c) {
    // Set before onEnable(), so that a hook disabling the component again goes through
    // disableComponent() in full.
    c.live_ = true;
    // Only what has frame hooks of its own is walked every frame.
    if (c.hasFrameHooks()) {
        c.updateSlot_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    // One queue entry is enough: a component switched off and on before its start stays queued
    // once.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
    c.onEnable();
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    if (c.updateSlot_ >= 0) {
        // Leaves a hole instead of erasing, because runUpdates() or runLateUpdates() may be
        // walking the list by index; compactUpdateList() closes it at the end of the frame.
        updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        ++updateHoles_;
    }
    c.onDisable();
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& o = *c.owner_;
    // Under an inactive object only the flag changes, and onBecameActive() reads it later.
    if (!o.activeInHierarchy() || c.destroyRequested_) return;
    if (enabled) {
        awakeComponent(c);
        if (c.enabled_ && !c.live_ && o.activeInHierarchy()) enableComponent(c);
    } else {
        disableComponent(c);
    }
}

void World::setObjectActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    // The state in the hierarchy is compared before and after: switching an object on below an
    // inactive parent changes its flag but runs no hooks.
    const bool was = o.activeInHierarchy();
    o.activeSelf_ = active;
    const bool now = o.activeInHierarchy();
    if (was && !now) onBecameInactive(o);
    if (!was && now) onBecameActive(o);
}

// Parents come before children. Components are walked by index and the object's state is read
// again at each step, because hooks may add components or switch the object off.
void World::onBecameActive(GameObject& o) {
    o.awakened_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return;  // a hook switched it off again
        Component& c = *o.components_[i];
        if (c.destroyRequested_) continue;
        awakeComponent(c);
        if (c.enabled_ && !c.live_ && o.activeInHierarchy()) enableComponent(c);
    }
    // A copy, since hooks may reparent or add children; the check below skips a child that has
    // moved away.
    std::vector<GameObject*> kids = o.children_;
    for (GameObject* k : kids) {
        if (!o.activeInHierarchy()) return;
        if (k->parent_ == &o && k->activeSelf_ && !k->destroyRequested_) onBecameActive(*k);
    }
}

void World::onBecameInactive(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Routines stop before onDisable() runs.
        routines_->stopAll(c);
        disableComponent(c);
    }
    std::vector<GameObject*> kids = o.children_;
    // A child with its own flag off was already inactive and has had its onDisable.
    for (GameObject* k : kids)
        if (k->parent_ == &o && k->activeSelf_) onBecameInactive(*k);
}

void World::destroy(GameObject* object, double delay) {
    if (!object || object->destroyRequested_) return;
    // A zero, negative or non-finite delay means the coming flush. A delayed target is not marked,
    // so searches still find it until its time comes.
    if (delay > 0.0 && std::isfinite(delay)) {
        delayed_.push_back({time_.time + delay, Ref<GameObject>(object), {}});
        return;
    }
    // Marked at once: searches skip the object from here on and a second destroy() does nothing,
    // though it lives until the flush.
    object->destroyRequested_ = true;
    destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component, double delay) {
    if (!component || component->destroyRequested_) return;
    if (delay > 0.0 && std::isfinite(delay)) {
        delayed_.push_back({time_.time + delay, {}, Ref<Component>(component)});
        return;
    }
    component->destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots are tested on a scene change, so the object has to become one to survive.
    if (object->parent_) object->setParent(nullptr, true);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void World::flushDestruction() {
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].at <= time_.time + kTimeEpsilon) {
            // Copied out because the erase removes the entry. Without an increment, the next entry
            // moves into this index.
            Delayed d = delayed_[i];
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            // Now without a delay, so it lands in the queues that the rounds below empty in this
            // same flush.
            if (GameObject* o = d.object.get()) destroy(o);
            if (Component* c = d.component.get()) destroy(c);
        } else if (!delayed_[i].object && !delayed_[i].component) {
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));  // target already gone
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
        // The queue is moved out so that hooks can fill it again. If onDestroy() of A destroys
        // object B, B goes in the next round.
        std::vector<Ref<Component>> comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // An earlier removal may have taken this one along; its Ref then gives null.
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        std::vector<Ref<GameObject>> objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
    log::warn("destruction still queued after {} rounds; the rest waits for the next frame",
              kMaxDestroyRounds);
}

namespace {
// Lists parents before their children; destroyNow() walks the list backwards.
void markDestroyed(GameObject& o, std::vector<GameObject*>& order) {
    order.push_back(&o);
    for (GameObject* c : o.children()) markDestroyed(*c, order);
}
}  // namespace

void World::destroyNow(GameObject& o) {
    std::vector<GameObject*> subtree;
    markDestroyed(o, subtree);
    // The whole subtree is marked before any hook runs, so a destroy() on part of it from a hook
    // is ignored.
    for (GameObject* g : subtree) g->destroyRequested_ = true;
    // Every active component below gets onDisable before the first onDestroy runs.
    if (o.activeInHierarchy()) onBecameInactive(o);
    // OnDestroy: children before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            // Repeated for each component, as a hook may have started a routine or enabled it
            // again, and inactive objects were not reached above.
            routines_->stopAll(c);
            disableComponent(c);
            c.destroyRequested_ = true;
            // onDestroy() runs once, and only for a component that had its awake().
            if (c.awoken_ && !c.destroyed_) {
                c.destroyed_ = true;
                c.onDestroy();
            }
        }
    }
    if (o.parent_) {
        std::erase(o.parent_->children_, &o);
        o.parent_ = nullptr;
    } else {
        detachRoot(o);
    }
    releaseObject(o);
}

void World::destroyComponentNow(Component& c) {
    GameObject& o = *c.owner_;
    routines_->stopAll(c);
    disableComponent(c);
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.onDestroy();
    }
    // Again, because onDisable() or onDestroy() may have started a routine on a component about to
    // be freed.
    routines_->stopAll(c);
    // Searched only after the hooks, which may have changed the list.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    structureChanged();
}

// Frees an object and everything below it without hooks; destroyNow() has run them by then. The
// caller unlinks the top object from its parent or the roots.
void World::releaseObject(GameObject& o) {
    std::vector<GameObject*> kids = std::move(o.children_);
    o.children_.clear();
    for (GameObject* k : kids) {
        k->parent_ = nullptr;
        releaseObject(*k);
    }
    for (const auto& c : o.components_) {
        routines_->stopAll(*c);
        // Clears the plain pointer in the update list before the component is freed.
        if (c->updateSlot_ >= 0) {
            updateList_[static_cast<size_t>(c->updateSlot_)] = nullptr;
            c->updateSlot_ = -1;
            ++updateHoles_;
        }
    }
    // Read after the children are released, since their removal may have moved this object. The
    // last object fills the gap: with five objects and index 1, the one at 4 moves to 1 and notes
    // its new index. The order of objects_ is therefore not the order of creation.
    const size_t idx = o.worldIndex_;
    if (idx != objects_.size() - 1) {
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
    }
    objects_.pop_back();  // frees the object and its components
    structureChanged();
}

void* World::subsystemOfType(const std::type_info& type, void* (*as)(Subsystem&)) const {
    if (auto it = subsystemOfType_.find(&type); it != subsystemOfType_.end()) return it->second;
    void* found = nullptr;
    for (const auto& s : subsystems_)
        if ((found = as(*s))) break;
    // A null result is kept too; addSubsystem() clears the map, so a later arrival is found.
    subsystemOfType_.emplace(&type, found);
    return found;
}

const World::TypeIndex& World::ofType(const std::type_info& type, TypeIndex::Collect collect) const {
    TypeIndex& index = typeIndexes_[&type];
    // A new index has made at 0 while structure_ starts at 1, so it is filled on first use.
    if (index.made == structure_) return index;
    index.items.clear();
    for (const auto& o : objects_) collect(*o, index.items);
    index.made = structure_;
    return index;
}

// ---------------------------------------------------------------------------------------------
// Templates, copies and search

Result<Borrowed<GameObject>> World::instantiate(std::string_view templatePath, GameObject* parent) {
    auto doc = resources_->loadJson(templatePath);
    if (!doc) return Result<GameObject*>::failure(doc.error());
    return instantiate(*doc.value(), templatePath, parent);
}

Result<Borrowed<GameObject>> World::instantiate(const nlohmann::json& objectData, std::string_view sourceName,
                                                GameObject* parent) {
    SceneLoader loader(*this);
    auto built = loader.buildObject(objectData, sourceName);
    if (!built) return built;
    // Links the built tree under its parent or the roots, then runs the hooks.
    releaseSuspended(*built.value(), parent);
    return built;
}

Borrowed<GameObject> World::clone(GameObject& original, GameObject* parent) {
    // The copy goes through the same kind of data as a template, so it holds what the dump writes,
    // and its hooks run like those of a new object.
    DumpContext d;
    d.subtree = &original;
    const nlohmann::json data = SceneLoader::dumpObject(original, d);
    auto copy = instantiate(data, original.name(), parent);
    if (!copy) {
        log::error("copy of '{}' failed: {}", original.name(), copy.error());
        return nullptr;
    }
    return copy.value();
}

Borrowed<GameObject> World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // For "A/B/C" the root must be named "A" and findChild() gets "B/C". If one root of that
        // name has no such child, the next is tried.
        const size_t slash = nameOrPath.find('/');
        const std::string_view head = nameOrPath.substr(0, slash);
        for (GameObject* r : roots_)
            if (r->name() == head && r->activeInHierarchy() && !r->destroyRequested_)
                if (GameObject* g = r->findChild(nameOrPath.substr(slash + 1)); g && g->activeInHierarchy())
                    return g;
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o->name() == nameOrPath && !o->destroyRequested_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

nlohmann::json World::dump() const {
    DumpContext d;
    nlohmann::json objs = nlohmann::json::array();
    for (GameObject* r : roots_)
        if (!r->destroyRequested_) objs.push_back(SceneLoader::dumpObject(*r, d));
    return nlohmann::json{{"scene", sceneName_}, {"objects", std::move(objs)}};
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::loadScene(std::string name) {
    // A later request in the same frame replaces this one.
    pendingScene_ = std::move(name);
}

bool World::loadSceneNow(const std::string& name) {
    // An immediate load drops a request still waiting.
    pendingScene_.clear();
    return applyScene(name);
}

void World::changeScene() {
    std::string name = std::move(pendingScene_);
    // Emptied before the change, so that a loadScene() from a hook during it is kept for the next
    // frame.
    pendingScene_.clear();
    applyScene(name);
}

bool World::applyScene(const std::string& name) {
    const std::string path = "scenes/" + name;
    auto doc = resources_->loadJson(path);
    if (!doc) {
        log::error("scene '{}' not loaded: {}", name, doc.error());
        return false;
    }
    SceneLoader loader(*this);
    // The new scene is built before the old one is touched, so bad data leaves the running scene
    // as it was.
    auto roots = loader.buildScene(*doc.value(), path);
    if (!roots) {
        log::error("scene '{}' not loaded: {}", name, roots.error());
        return false;
    }
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onSceneUnloading();
    std::vector<GameObject*> old = roots_;
    for (GameObject* r : old)
        if (!r->persistent_ && !r->destroyRequested_) destroy(r);
    // Flushed here so that the old objects' onDestroy hooks run before the new scene wakes.
    flushDestruction();
    sceneName_ = name;
    // Every component of the scene gets Awake/OnEnable before any of them starts (next frame).
    SceneLoader::release(*this, roots.value());
    const nlohmann::json* settings = nullptr;
    if (auto it = doc.value()->find("settings"); it != doc.value()->end()) settings = &*it;
    // Handed to the subsystems when the scene has no settings.
    static const nlohmann::json kNull;
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->onSceneLoaded(settings ? *settings : kNull);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::runStarts() {
    // Moved out, so a component enabled from a start() waits for the next frame.
    std::vector<Ref<Component>> pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // queued again when it is next enabled
        // Set before the call, so that switching the component off and on inside start() does not
        // queue it again.
        c->started_ = true;
        c->start();
    }
}

void World::runUpdates() {
    // The length is fixed first: components enabled during the walk are appended behind it. Those
    // not started yet are skipped until runStarts() has reached them.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) c->update();
    }
}

void World::runLateUpdates() {
    // Taken anew, so a started component enabled again during the updates gets its lateUpdate() in
    // this frame.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) c->lateUpdate();
    }
}

// Closes the holes in place and keeps the order: [A, null, C] becomes [A, C], with C's slot going
// from 2 to 1. It must not run during a walk of the list, as it shifts entries.
void World::compactUpdateList() {
    if (updateHoles_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        Component* c = updateList_[r];
        if (!c) continue;
        c->updateSlot_ = static_cast<int32_t>(w);
        updateList_[w++] = c;
    }
    updateList_.resize(w);
    updateHoles_ = 0;
}

void World::frame(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0.0) realDelta = 0.0;
    Time& t = time_;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // Capped before scaling: 0.5 real seconds with a maximum of 0.1 and a scale of 2 give 0.2,
    // while the unscaled time advances by the full 0.5.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    // By index: a hook may add a subsystem (the first tween of a world, say).
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->beginFrame();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next
    // frame.
    while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0) {
        if (steps == t.maxFixedStepsPerFrame) {
            t.fixedAccumulator = 0.0;  // drop the backlog instead of spiralling
            break;
        }
        t.fixedTime += t.fixedDeltaTime;
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(t.fixedDeltaTime);
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
    }
    // The slack can let a step run a hair early, which leaves a tiny negative rest.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    // Starts come before updates, so a component has its start() before its first update().
    runStarts();
    runUpdates();
    routines_->run(t);
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->afterUpdate(t.deltaTime, t.unscaledDeltaTime);
    runLateUpdates();
    // After the late updates, so objects destroyed during the hooks above stay valid until here.
    flushDestruction();
    if (!pendingScene_.empty()) changeScene();
    // After the scene change, whose destruction leaves holes too, and with no walk of the list
    // under way.
    compactUpdateList();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();
}

}  // namespace engine
