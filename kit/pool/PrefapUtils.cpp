/*
 * Builds an object from a JSON template held by the current world's resources. The three-argument
 * form loads, names, activates and parents it; the five-argument form calls that one and then
 * scales and places the result. Both give null when the object can't be made, so callers must test
 * the pointer.
 */
#include "kit/pool/PrefapUtils.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Brasko {

engine::GameObject* PrefapUtils::LoadTemplate(std::string_view path, bool setActive,
                                              engine::Transform* parent) {
    engine::World* world = engine::World::current();
    // With no current world or no such template the result is null and nothing is logged; failures
    // past this point are logged.
    if (!world || !world->resources().exists(path)) return nullptr;
    auto data = world->resources().loadJson(path);
    if (!data) {
        engine::log::error("[PrefapUtils] {}", data.error());
        return nullptr;
    }
    // Built inactive: nothing of the copy runs before its activation below, where it is asked for.
    nlohmann::json copy = *data.value();
    copy["active"] = false;
    auto made = world->instantiate(copy, path);
    if (!made) {
        engine::log::error("[PrefapUtils] {}", made.error());
        return nullptr;
    }
    engine::GameObject* o = made.value();
    // "Maps/Forest/" first loses its trailing slash, then everything up to the last slash left,
    // which gives "Forest". A path without slashes is used whole.
    std::string_view name = path;
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    o->setName(std::string(name));
    o->setActive(setActive);
    o->setParent(parent ? &parent->gameObject() : nullptr, true);
    return o;
}

engine::GameObject* PrefapUtils::LoadTemplate(std::string_view path, bool setActive,
                                              engine::Transform* parent, float scale,
                                              const engine::Vec3& position) {
    engine::GameObject* o = LoadTemplate(path, setActive, parent);
    if (!o) return nullptr;
    // The object is already parented here, so the scale is relative to `parent` while the position
    // is in world space. With `setActive` it is also already active.
    o->transform().setLocalScale(engine::Vec3(scale));
    o->transform().setPosition(position);
    return o;
}

}  // namespace Brasko
