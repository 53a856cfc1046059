#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "kit/base/MonoBase.h"

namespace Brasko {

/// Gives the component type T one accessor, `Instance()`: the cached T while it lives, else the
/// active one found in the loaded scenes, else a new one on a new object.
template <typename T>
class SingletonGame : public MonoBase {
public:
    static T& Instance() {
        if (T* cached = _instance.get()) return *cached;
        return lookup();
    }

private:
    static T& lookup() {
        engine::World& world = *engine::World::current();
        T* found = world.findObjectOfType<T>();
        _instance = found;
        if (found) return *found;  // with several active, the first found stays the one
        engine::GameObject* o = world.createObject("(singleton) " + std::string(T::kQualifiedName));
        T* created = o->addComponent<T>();
        _instance = created;
        return *created;
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace Brasko
