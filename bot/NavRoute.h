#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace bot {

/// Routes over the map's walkable layout, as a player who has learned the map knows them.
class NavRoute {
public:
    explicit NavRoute(engine::World& world) : world_(world) {}

    /// The corners of the shortest walk from `from` to `to` (ending at `to`'s nearest walkable
    /// point); empty when either end is off the walkable layout.
    std::vector<engine::Vec3> find(const engine::Vec3& from, const engine::Vec3& to) const;
    /// The length of that walk, or none.
    std::optional<float> length(const engine::Vec3& from, const engine::Vec3& to) const;
    /// Whether a straight walk from `from` to `to` stays on the walkable layout (no wall, no
    /// hole in between).
    bool straight(const engine::Vec3& from, const engine::Vec3& to) const;
    /// The nearest walkable point within `reach`.
    std::optional<engine::Vec3> nearest(const engine::Vec3& point, float reach) const;
    /// Walkable points spread over the whole layout, about `spacing` apart.
    std::vector<engine::Vec3> spread(float spacing) const;

private:
    engine::World& world_;
};

}  // namespace bot
