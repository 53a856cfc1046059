#include "app/Registration.h"

#include "engine/core/TypeRegistry.h"

void registerAllComponentTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
}
