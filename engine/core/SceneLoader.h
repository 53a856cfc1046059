#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Result.h"

namespace engine {

class World;
class GameObject;

/// Builds objects from scene data and templates. What it builds stays suspended (no lifecycle
/// hooks) until the caller releases it, and nothing is left behind when the data is bad.
class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    /// The root objects of a scene document ({"objects": [...], "settings": {...}}).
    Result<std::vector<GameObject*>> buildScene(const nlohmann::json& doc, std::string_view source);
    /// One object and its subtree (a template file, or one entry of a scene).
    Result<GameObject*> buildObject(const nlohmann::json& data, std::string_view source);

    /// Lets built roots take part in the lifecycle (Awake/OnEnable for the active ones).
    static void release(World& world, const std::vector<GameObject*>& roots);
    /// Throws away suspended roots without calling any hook.
    static void discard(World& world, const std::vector<GameObject*>& roots);

    /// Object data for a live object and its subtree, in the same form the loader reads.
    static nlohmann::json dumpObject(const GameObject& o, DumpContext& d);

private:
    struct Document {
        std::string source;
        std::vector<GameObject*> roots;
    };
    Status buildInto(const nlohmann::json& data, Document& doc, GameObject* parent, const std::string& where,
                     GameObject*& out, int depth, bool docRoot);
    Status applyHeader(const nlohmann::json& data, GameObject& o, const Document& doc,
                       const std::string& where);
    Status addComponents(const nlohmann::json& list, GameObject& o, Document& doc, const std::string& where);
    Result<GameObject*> resolve(const nlohmann::json& ref, GameObject* owner, const Document& doc) const;
    Status finish(std::vector<GameObject*>& built);

    World& world_;
    std::vector<std::function<Status()>> deferred_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::vector<Component*> loaded_;
};

}  // namespace engine
