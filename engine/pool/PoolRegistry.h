#pragma once
#include <string>
#include <string_view>

namespace engine {

class SpawnPool;

/// The process-wide registry of pools by name.
class PoolRegistry {
public:
    /// The live pool of that name, or null with one log line.
    static SpawnPool* get(std::string_view name);
    /// The same without the log line.
    static SpawnPool* find(std::string_view name);
    static void add(SpawnPool& pool, const std::string& name);
    /// Removes the entry only when it is this pool's.
    static void remove(SpawnPool& pool, const std::string& name);
};

}  // namespace engine
