#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Brasko {

/// Creates an object from the template at a resource path, then names, activates, parents,
/// scales and places it in one call. Meant for rare, large objects such as a map.
class PrefapUtils {
public:
    /// The new object, named after the path's last part, active when `setActive`, under `parent`
    /// (null: the scene root) with its world pose kept; null when there is no template at `path`.
    static engine::GameObject* LoadTemplate(std::string_view path, bool setActive, engine::Transform* parent);
    /// The same, then local scale (scale, scale, scale) and world position `position`.
    static engine::GameObject* LoadTemplate(std::string_view path, bool setActive, engine::Transform* parent,
                                            float scale, const engine::Vec3& position);
    /// The same as the first form, returning the new object's component of type T.
    template <typename T>
    static T* LoadTemplate(std::string_view path, bool setActive, engine::Transform* parent) {
        engine::GameObject* o = LoadTemplate(path, setActive, parent);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace Brasko
