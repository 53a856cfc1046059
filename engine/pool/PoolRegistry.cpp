/*
 * Holds one process-wide map from pool name to a Ref, so a lookup gives null when the name is
 * missing or its Ref no longer resolves.
 */
#include "engine/pool/PoolRegistry.h"

#include <map>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/pool/SpawnPool.h"

namespace engine {

namespace {
std::map<std::string, Ref<SpawnPool>, std::less<>>& pools() {
    static std::map<std::string, Ref<SpawnPool>, std::less<>> p;
    return p;
}
}  // namespace

SpawnPool* PoolRegistry::find(std::string_view name) {
    auto it = pools().find(name);
    return it == pools().end() ? nullptr : it->second.get();
}

SpawnPool* PoolRegistry::get(std::string_view name) {
    SpawnPool* pool = find(name);
    if (!pool) log::warn("pool: there is no pool named '{}'", name);
    return pool;
}

void PoolRegistry::add(SpawnPool& pool, const std::string& name) {
    // A second pool with the same name takes over the entry.
    pools()[name] = Ref<SpawnPool>(&pool);
}

void PoolRegistry::remove(SpawnPool& pool, const std::string& name) {
    auto it = pools().find(name);
    // After a takeover, the older pool's removal must leave the newer pool's entry alone.
    if (it != pools().end() && (it->second.get() == &pool || !it->second)) pools().erase(it);
}

}  // namespace engine
