#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Borrowed.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class TypeRegistry;
class Resources;
class SettingsStore;
class AssetCatalog;
class Random;
class RoutineScheduler;

struct WorldOptions {
    std::filesystem::path resourceRoot;
    /// Null: the world has no settings store.
    SettingsStore* settings = nullptr;
    uint64_t seed = 1;
};

/// Owns every scene object and runs the frame:
/// 1 platform/input, 2 fixed steps, 3 Start, 4 Update, 5 routines, 6 tweens/animation/navigation,
/// 7 LateUpdate, 8 deferred destruction and a requested scene change, 9 render.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the game runs in (the most recently created one that is still alive).
    static World* current();

    const Time& time() const { return time_; }
    void setTimeScale(double scale);
    /// How many times the time scale has been set: tells one who set it whether anyone has since.
    uint64_t timeScaleChanges() const { return timeScaleChanges_; }
    void setFixedDeltaTime(double dt) { time_.fixedDeltaTime = dt; }

    /// The process-wide registry of component types.
    TypeRegistry& registry();
    Resources& resources() { return *resources_; }
    AssetCatalog& assets() { return *assets_; }
    Random& random() { return *random_; }
    /// Null when the world was made without a store.
    SettingsStore* settings() const { return settings_; }

    // Objects. The objects and components handed out are `Borrowed`: owned by the world and
    // valid until the end of the frame; pointers passed in (a parent, what to destroy) are only
    // read during the call.
    /// A new object under `parent` (null: the scene root). Active objects run Awake/OnEnable now.
    Borrowed<GameObject> createObject(std::string name, GameObject* parent = nullptr, bool active = true);
    /// Destroys at the end of this frame, or `delay` seconds of scaled time later.
    void destroy(GameObject* object, double delay = 0.0);
    void destroy(Component* component, double delay = 0.0);
    /// The object (moved to the root) survives scene changes.
    void dontDestroyOnLoad(GameObject* object);
    /// Creates a copy of the object template at a resource path, under `parent`.
    Result<Borrowed<GameObject>> instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    /// Creates a copy of a template already parsed (a template file's root object).
    Result<Borrowed<GameObject>> instantiate(const nlohmann::json& objectData, std::string_view sourceName,
                                             GameObject* parent = nullptr);
    /// A copy of a live object with its components' fields and children.
    Borrowed<GameObject> clone(GameObject& original, GameObject* parent = nullptr);

    const std::vector<Borrowed<GameObject>>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    /// The first active object with that name (a "/" path searches below roots).
    Borrowed<GameObject> find(std::string_view nameOrPath) const;

    template <typename T>
    Borrowed<T> findObjectOfType(bool includeInactive = false) const {
        for (const TypeIndex::Item& item : ofType(typeid(T), &TypeIndex::collect<T>).items)
            if (searchable(*item.object, includeInactive)) return static_cast<T*>(item.component);
        return nullptr;
    }
    template <typename T>
    std::vector<Borrowed<T>> findObjectsOfType(bool includeInactive = false) const {
        std::vector<Borrowed<T>> out;
        for (const TypeIndex::Item& item : ofType(typeid(T), &TypeIndex::collect<T>).items)
            if (searchable(*item.object, includeInactive)) out.push_back(static_cast<T*>(item.component));
        return out;
    }

    // Scenes.
    /// Loads "scenes/<name>" at the end of the frame; the old scene's objects are destroyed first.
    void loadScene(std::string name);
    /// Loads a scene now (start-up and tests); false and a log line if its data is bad.
    bool loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    bool sceneChangePending() const { return !pendingScene_.empty(); }

    // The frame.
    /// Runs one frame of `realDelta` seconds of real time.
    void frame(double realDelta);

    /// Subsystems are owned by the world and live as long as it does.
    template <typename T>
    T* addSubsystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        raw->world = this;
        subsystems_.push_back(std::move(s));
        subsystemOfType_.clear();
        return raw;
    }
    /// The first subsystem that is a T, or null; looked up once per type while the set stays.
    template <typename T>
    T* subsystem() const {
        return static_cast<T*>(
            subsystemOfType(typeid(T), [](Subsystem& s) -> void* { return dynamic_cast<T*>(&s); }));
    }

    /// The live tree as JSON ({"scene": name, "objects": [...]}).
    nlohmann::json dump() const;

    RoutineScheduler& routines() { return *routines_; }

private:
    /// The components of one type (or deriving from it) on every object, in object order: what a
    /// search by type walks instead of every component of every object. Made again on the first
    /// search after objects or components come or go.
    struct TypeIndex {
        struct Item {
            GameObject* object;
            /// The component as the searched type, typeless.
            void* component;
        };
        template <typename T>
        static void collect(GameObject& o, std::vector<Item>& out) {
            for (T* t : o.template getComponents<T>()) out.push_back({&o, t});
        }
        using Collect = void (*)(GameObject&, std::vector<Item>&);
        uint64_t made = 0;
        std::vector<Item> items;
    };
    /// Keyed by the type's own record: two records of one type only cost a second index.
    const TypeIndex& ofType(const std::type_info& type, TypeIndex::Collect collect) const;
    void* subsystemOfType(const std::type_info& type, void* (*as)(Subsystem&)) const;
    static bool searchable(const GameObject& o, bool includeInactive) {
        return !o.destroyRequested_ && !o.suspended_ && (includeInactive || o.activeInHierarchy());
    }
    /// Objects or components came or went: every type index is stale.
    void structureChanged() { ++structure_; }

    friend class GameObject;
    friend class Component;
    friend class SceneLoader;

    void setObjectActive(GameObject& o, bool active);
    void onBecameActive(GameObject& o);
    void onBecameInactive(GameObject& o);
    void awakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void componentAdded(GameObject& o, Component& c);
    void setComponentEnabled(Component& c, bool enabled);

    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void flushDestruction();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void releaseObject(GameObject& o);
    void changeScene();
    void compactUpdateList();
    void attachRoot(GameObject& o);
    void detachRoot(GameObject& o);
    GameObject* createSuspended(std::string name);
    void releaseSuspended(GameObject& root, GameObject* parent = nullptr);
    void discardSuspended(GameObject& root);
    bool applyScene(const std::string& name);

    Time time_;
    uint64_t timeScaleChanges_ = 0;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<AssetCatalog> assets_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<RoutineScheduler> routines_;
    SettingsStore* settings_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    /// Counts the changes to the objects and their components, from 1.
    uint64_t structure_ = 1;
    mutable std::unordered_map<const std::type_info*, TypeIndex> typeIndexes_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;
    size_t updateHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;

    struct Delayed {
        double at;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<Delayed> delayed_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    /// What `subsystem<T>()` found for each T asked for (null included), until the set changes.
    mutable std::unordered_map<const std::type_info*, void*> subsystemOfType_;
    std::string sceneName_;
    std::string pendingScene_;
    World* previousCurrent_ = nullptr;
};

/// The current world's time.
inline const Time& time() {
    return World::current()->time();
}

}  // namespace engine
