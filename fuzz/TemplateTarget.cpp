/*
 * Parses the input as JSON, builds it as a scene or a single object, dumps the trees that result
 * and discards them. The world is shared by all inputs, so each run hands its roots back before it
 * returns.
 */
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/modules/EngineComponents.h"
#include "engine/render/RenderModule.h"
#include "fuzz/FuzzTargets.h"

namespace {

// One world for every input, over an empty resource root: what an input builds is thrown away.
engine::World& fuzzWorld() {
    // Built on the first call and never deleted, so types and asset kinds are registered once and
    // no world destructor runs at exit.
    static engine::World* world = [] {
        engine::registerEngineComponents(engine::TypeRegistry::global());
        const auto root = std::filesystem::temp_directory_path() / "nightrun-fuzz-empty-root";
        std::filesystem::create_directories(root);
        auto* w = new engine::World(engine::WorldOptions{root, nullptr, 1});
        engine::registerRenderAssetKinds(*w);
        return w;
    }();
    return *world;
}

}  // namespace

int fuzzTemplate(const uint8_t* data, size_t size) {
    const auto parsed =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!parsed) return 0;
    const nlohmann::json& doc = parsed.value();
    engine::World& world = fuzzWorld();
    std::vector<engine::GameObject*> roots;
    {
        engine::SceneLoader loader(world);
        // An object with an "objects" key is built as a scene; any other document, even a bare
        // number or array, goes to buildObject().
        if (doc.is_object() && doc.contains("objects")) {
            auto built = loader.buildScene(doc, "fuzz");
            if (built) roots = built.value();
        } else {
            auto built = loader.buildObject(doc, "fuzz");
            if (built) roots.push_back(built.value());
        }
    }
    // Dumped as --dump-scene dumps a live tree.
    engine::DumpContext d;
    // One context serves all the roots, so its subtree must be set again before each dump.
    for (engine::GameObject* o : roots) {
        d.subtree = o;
        (void)engine::SceneLoader::dumpObject(*o, d);
    }
    engine::SceneLoader::discard(world, roots);
    return 0;
}
